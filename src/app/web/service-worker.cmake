# Writes sw.js beside the built page, its version taken from the contents of the page's files,
# copies the web app's manifest and icons there, and writes a gzip copy beside each large file
# for a server that sends them compressed (scripts/web-serve). Run after every link of the page:
#   cmake -DWEB=<source web folder> -DOUT=<folder of koocheh.html> -P service-worker.cmake
set(page_files koocheh.html koocheh.js koocheh.wasm koocheh.data koocheh.late.json
    koocheh.late.data)
set(digest "")
foreach(file IN LISTS page_files)
    file(SHA256 "${OUT}/${file}" one)
    string(APPEND digest "${one}")
endforeach()
string(SHA256 digest "${digest}")
string(SUBSTRING "${digest}" 0 16 KOOCHEH_BUILD_VERSION)
configure_file("${WEB}/sw.js.in" "${OUT}/sw.js" @ONLY)
foreach(file manifest.webmanifest icon-192.png icon-512.png)
    configure_file("${WEB}/${file}" "${OUT}/${file}" COPYONLY)
endforeach()
foreach(file IN LISTS page_files)
    file(ARCHIVE_CREATE OUTPUT "${OUT}/${file}.gz" PATHS "${OUT}/${file}" FORMAT raw
         COMPRESSION GZip COMPRESSION_LEVEL 9)
endforeach()

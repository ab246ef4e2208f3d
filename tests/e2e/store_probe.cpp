// The saved-state store on its own, for tests that stop or hinder a real process while it
// opens the store: "store_probe DIR KEY" prints the protected integer KEY (or "missing"),
// "store_probe DIR KEY VALUE" sets it first. Exit 0 when the store opened (and the set was
// kept), 1 when it did not; the store's log lines go to standard error.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/store/SqliteStore.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: store_probe DIR KEY [VALUE]\n");
        return 2;
    }
    auto prefs = store::SqlitePreferences::Open(argv[1]);
    if (!prefs) return 1;
    store::KeyValueStore& values = prefs->Protected();
    if (argc == 4 && !values.SetInt(argv[2], std::atoi(argv[3]))) return 1;
    if (values.HasKey(argv[2]))
        std::printf("%d\n", values.GetInt(argv[2], 0));
    else
        std::printf("missing\n");
    return 0;
}

// JavaScript the page's program links in. SDL's Web Audio code calls these two helpers of the
// toolchain's own library without declaring them; naming them here brings them in.
mergeInto(LibraryManager.library, {
  koocheh_sdl_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  koocheh_sdl_audio_helpers: function() {},
});

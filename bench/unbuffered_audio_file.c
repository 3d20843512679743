/* Preloaded into a program under the probe: the file SDL's disk audio driver writes to
 * (SDL_DISKAUDIOFILE) is made unbuffered when it is opened. SDL writes it through stdio, which would hold
 * back four 1024-byte device buffers before passing them on; unbuffered, every buffer reaches the probe's
 * pipe the moment SDL has mixed it, as it would reach a sound card. Every other file is left alone. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef FILE* (*OpenFunction)(const char*, const char*);

static FILE* OpenThrough(const char* symbol, const char* path, const char* mode) {
  OpenFunction open;
  /* dlsym returns functions as object pointers; POSIX allows this conversion. */
  *(void**)&open = dlsym(RTLD_NEXT, symbol);
  if (!open) return NULL;
  FILE* file = open(path, mode);
  const char* audioFile = getenv("SDL_DISKAUDIOFILE");
  if (file && path && audioFile && strcmp(path, audioFile) == 0) setvbuf(file, NULL, _IONBF, 0);
  return file;
}

FILE* fopen(const char* path, const char* mode) { return OpenThrough("fopen", path, mode); }

FILE* fopen64(const char* path, const char* mode) { return OpenThrough("fopen64", path, mode); }

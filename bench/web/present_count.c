/* Counts the pictures the native window shows: loaded into filmview with LD_PRELOAD, it writes
 * to $PRESENT_COUNT_FILE how many window updates (SDL_UpdateWindowSurface and its Rects form)
 * the first ten seconds after the first one saw; the web page's benchmark compares its own
 * count with it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void Count(void) {
  static long count;
  static double first;
  static int written;
  const double now = Now();
  if (count++ == 0) first = now;
  if (!written && now - first >= 10.0) {
    FILE* out = fopen(getenv("PRESENT_COUNT_FILE"), "w");
    if (out) {
      fprintf(out, "%ld\n", count - 1);
      fclose(out);
    }
    written = 1;
  }
}

int SDL_UpdateWindowSurface(void* window) {
  static int (*real)(void*);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  const int result = real(window);
  Count();
  return result;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  static int (*real)(void*, const void*, int);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  const int result = real(window, rects, count);
  Count();
  return result;
}

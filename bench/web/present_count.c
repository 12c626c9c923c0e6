/* Counts the pictures the native window presents: loaded into filmview with LD_PRELOAD, it
 * writes to $PRESENT_COUNT_FILE how many SDL_RenderPresent calls the first ten seconds after the
 * first one saw (the web page's benchmark compares its own count with it). */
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

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  static long count;
  static double first;
  static int written;
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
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

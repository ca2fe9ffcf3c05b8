/* How these examples deal with a failure: they say what went wrong, and end. */
#ifndef CHECK_H
#define CHECK_H

#include <stdio.h>
#include <stdlib.h>

#include <hoskel.h>

enum { TIMEOUT_MS = 10000 };

#define CHECK(call) check((call), #call)

static inline QRBError check(QRBError result, const char* call) {
  if (result >= 0) return result;
  fprintf(stderr, "%s\n  failed: %s (%d)\n", call, QRBGetErrorDescription(result), (int)result);
  exit(EXIT_FAILURE);
}

static inline void usage(int arguments_fit, const char* synopsis) {
  if (arguments_fit) return;
  fprintf(stderr, "usage: %s\n", synopsis);
  exit(EXIT_FAILURE);
}

#endif

/* Started by scripts/test under Wine to find out whether this machine runs
   32-bit Windows programs: built for i686, it answers with its own pointer
   width, so only a real 32-bit run prints "pointer bits: 32". */
#include <stdio.h>

int main(void) {
  printf("pointer bits: %d\n", (int)(sizeof(void*) * 8));
  return 0;
}

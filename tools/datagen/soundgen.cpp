// soundgen <folder>: synthesises the sound pack's 224 sounds and writes each as a WAV file
// under <folder> at its table path ("\England\LOOP1.OGG" becomes <folder>/England/LOOP1.wav),
// for tools/soundpack to encode. A program of its own beside datagen, so that the sound
// pack is made without waiting for the rest of the demo data, and neither is made again
// when only the other's recipes change. soundgen <folder> <n> [<first>] writes only every n-th
// sound from the first'th on (a quicker check that the synthesis gives the same files, or
// one share of it).
#include <cstdio>
#include <cstdlib>

#include "tools/datagen/datagen.h"

int main(int argc, char** argv) {
  const int iEvery = argc >= 3 ? atoi(argv[2]) : 1;
  const int iFirst = argc == 4 ? atoi(argv[3]) : 0;
  if (argc < 2 || argc > 4 || iEvery < 1 || iFirst < 0 || iFirst >= iEvery) {
    fprintf(stderr, "usage: soundgen <folder> [<every n-th sound> [<first sound>]]\n");
    return 2;
  }
  return DgGenerateSounds(argv[1], iEvery, iFirst) ? 0 : 1;
}

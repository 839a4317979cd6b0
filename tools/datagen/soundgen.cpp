// soundgen <folder>: synthesises the sound pack's 224 sounds and writes each as a WAV file
// under <folder> at its table path ("\England\LOOP1.OGG" becomes <folder>/England/LOOP1.wav),
// for tools/soundpack to encode. A program of its own beside datagen, so that the sound
// pack is made without waiting for the rest of the demo data, and neither is made again
// when only the other's recipes change.
#include <cstdio>

#include "tools/datagen/datagen.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: soundgen <folder>\n");
    return 2;
  }
  return DgGenerateSounds(argv[1]) ? 0 : 1;
}

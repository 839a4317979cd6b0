// Replay driver for fuzz targets when libFuzzer is not linked in.
//
// Runs the target over every file of the corpus folders named on the command line, then
// over a fixed, seeded series of mutations of those files (bit flips, truncations,
// splices, random bytes). The series is the same on every run, so a crash found here is
// reproducible: the failing input can be found again by its run number.
// TV_FUZZ_RUNS sets the number of mutated inputs (default 20000).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Under AddressSanitizer no input may make a reader ask for more than 256 MB at once (the
// run stops with a report): every reader bounds the sizes a file states before allocating.
// ASAN_OPTIONS set in the environment still add to or override this.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=256"; }

namespace {

uint64_t g_state = 0x9E3779B97F4A7C15ull;

uint64_t Next() {
  g_state ^= g_state << 13;
  g_state ^= g_state >> 7;
  g_state ^= g_state << 17;
  return g_state;
}

void Run(const std::vector<uint8_t>& input) {
  // The copy makes reads past the end visible to AddressSanitizer.
  std::vector<uint8_t> copy(input);
  LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
}

std::vector<uint8_t> Mutate(const std::vector<std::vector<uint8_t>>& corpus) {
  std::vector<uint8_t> out;
  if (!corpus.empty() && (Next() % 8) != 0) {
    out = corpus[Next() % corpus.size()];
  } else {
    out.resize(Next() % 4096);
    for (auto& b : out) b = static_cast<uint8_t>(Next());
    return out;
  }
  const int edits = 1 + static_cast<int>(Next() % 8);
  for (int e = 0; e < edits; ++e) {
    switch (Next() % 6) {
      case 0:  // flip one bit
        if (!out.empty()) out[Next() % out.size()] ^= static_cast<uint8_t>(1u << (Next() % 8));
        break;
      case 1:  // overwrite a byte with an interesting value
        if (!out.empty()) {
          static const uint8_t kValues[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE, 0x10, 0x20};
          out[Next() % out.size()] = kValues[Next() % sizeof(kValues)];
        }
        break;
      case 2:  // truncate
        if (!out.empty()) out.resize(Next() % out.size());
        break;
      case 3: {  // overwrite a 32-bit word with a large or negative value
        if (out.size() >= 4) {
          static const uint32_t kWords[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x10000u, 0u, 1u};
          const uint32_t w = kWords[Next() % (sizeof(kWords) / sizeof(kWords[0]))];
          std::memcpy(out.data() + Next() % (out.size() - 3), &w, 4);
        }
        break;
      }
      case 4: {  // splice in part of another corpus entry
        const auto& other = corpus[Next() % corpus.size()];
        if (!other.empty()) {
          const size_t from = Next() % other.size();
          const size_t len = Next() % (other.size() - from + 1);
          const size_t at = out.empty() ? 0 : Next() % out.size();
          out.insert(out.begin() + static_cast<long>(at), other.begin() + static_cast<long>(from),
                     other.begin() + static_cast<long>(from + len));
        }
        break;
      }
      default:  // append random bytes
        for (int i = static_cast<int>(Next() % 64); i > 0; --i) out.push_back(static_cast<uint8_t>(Next()));
        break;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::vector<uint8_t>> corpus;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (!std::filesystem::is_directory(argv[i], ec)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i], ec)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  for (const auto& input : corpus) Run(input);

  long runs = 20000;
  if (const char* env = std::getenv("TV_FUZZ_RUNS")) runs = std::strtol(env, nullptr, 10);
  for (long i = 0; i < runs; ++i) Run(Mutate(corpus));
  std::printf("fuzz replay: %zu corpus inputs, %ld mutated inputs, no crash\n", corpus.size(), runs);
  return 0;
}

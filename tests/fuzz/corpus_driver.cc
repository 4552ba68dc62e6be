// The main of a fuzz target in the ordinary builds: runs the target over
// every file of the corpus directories (or single files) it is given, so
// that an input a fuzzing run once found stays in the test suite. libFuzzer
// brings its own main in the fuzzing build instead.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
namespace fs = std::filesystem;

std::vector<fs::path> InputsOf(const fs::path& place) {
  std::vector<fs::path> inputs;
  if (fs::is_directory(place)) {
    for (const auto& entry : fs::recursive_directory_iterator(place))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
  } else if (fs::is_regular_file(place)) {
    inputs.push_back(place);
  }
  // A fixed order, so that a failure names the same input every run.
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  size_t ran = 0;
  for (int i = 1; i < argc; ++i) {
    const std::vector<fs::path> inputs = InputsOf(argv[i]);
    if (inputs.empty()) {
      std::fprintf(stderr, "%s: no inputs in %s\n", argv[0], argv[i]);
      return 1;
    }
    for (const fs::path& input : inputs) {
      std::ifstream in(input, std::ios::binary);
      const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
      std::fprintf(stderr, "%s\n", input.c_str());
      // The target aborts when a property fails; a copy of exactly the
      // input's length lets the sanitizers see a read past its end.
      std::vector<uint8_t> data(bytes.begin(), bytes.end());
      LLVMFuzzerTestOneInput(data.data(), data.size());
      ++ran;
    }
  }
  if (ran == 0) {
    std::fprintf(stderr, "usage: %s CORPUS-DIRECTORY...\n", argv[0]);
    return 1;
  }
  std::printf("%zu inputs ran, no property failed\n", ran);
  return 0;
}

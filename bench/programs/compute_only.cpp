// A process that only computes, for as long as its argument's count of
// rounds: what the machine's cores give when nothing else is shared.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const std::uint64_t rounds = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 400'000'000;
  volatile std::uint64_t sum = 0;
  for (std::uint64_t i = 0; i < rounds; ++i) sum = sum + i * i;
  std::printf("%llu\n", static_cast<unsigned long long>(sum));
}

# A build with PREPAY_TESTS off (make run's) configures without GoogleTest,
# libvterm or benchmark: it never looks for them and defines no test target.
source "$(dirname "$0")/common.sh"
cmake -S "$SOURCE" -B "$WORK/build" -DPREPAY_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$WORK/configure.log" 2>&1 ||
  { cat "$WORK/configure.log"; fail "configure without the tests"; }
cache=$WORK/build/CMakeCache.txt
for variable in GTest_DIR GTEST_INCLUDE_DIR VTERM_INCLUDE_DIR VTERM_LIBRARY benchmark_DIR; do
  ! grep -q "^$variable:" "$cache" || fail "configure looked for $variable"
done
targets=$(cmake --build "$WORK/build" --target help)
grep -q '\bprepay\b' <<<"$targets" || fail "no prepay target"
! grep -q 'prepay_tests\|prepay_bench\|test' <<<"$targets" || fail "test targets configured"
[[ ! -f $WORK/build/CTestTestfile.cmake ]] || fail "tests registered"
echo "configured without the tests' libraries"

# The Debian package holds the listed files below /usr, depends on the libraries
# it links and the font, and its unpacked prepay runs and exports.
source "$(dirname "$0")/common.sh"
cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.log" 2>&1 ||
  { cat "$WORK/cpack.log"; fail "cpack"; }
debs=("$WORK"/package/prepay_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "no single prepay_*.deb: ${debs[*]}"
deb=${debs[0]}

diff -u <(expected_files /usr) \
  <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\.||' | sort) ||
  fail "package files differ from installed_files.txt"
depends=$(dpkg-deb -f "$deb" Depends)
for need in fonts-dejavu-core libc6 libncursesw6 libcairo2 libpng16-16; do
  [[ ", $depends," == *", $need "* || ", $depends," == *", $need,"* ]] ||
    fail "Depends lacks $need: $depends"
done
[[ $(dpkg-deb -f "$deb" Package) == prepay ]] || fail "package name"
# Debian's own checks: a copyright file, a changelog of this version, a sound
# maintainer address and description.
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >"$WORK/lintian.txt" 2>&1 ||
    { cat "$WORK/lintian.txt"; fail "lintian"; }
  grep '^E: ' "$WORK/lintian.txt" && fail "lintian errors"
else
  echo "lintian is not installed (packages/tests.txt): the package is not checked by it"
fi

root=$WORK/root
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/prepay" --version | grep -qx 'prepay [0-9.]*' || fail "unpacked prepay --version"
write_client_file "$WORK/lee.toml"
SOURCE_DATE_EPOCH=1800000000 "$root/usr/bin/prepay" export "$WORK/lee.toml" "$WORK/plan.pdf" \
  "$WORK/plan.txt" || fail "unpacked prepay export"
grep -q 'Original Balance:  \$87,500.00' "$WORK/plan.txt" || fail "the printout lacks the balance"
pdffonts "$WORK/plan.pdf" | grep -q 'DejaVuSans ' || fail "the PDF has no DejaVu Sans"
SOURCE_DATE_EPOCH=1800000000 "$root/usr/bin/prepay" export "$WORK/lee.toml" --layout printout \
  "$WORK/printout.pdf" || fail "unpacked prepay export --layout printout"
pdffonts "$WORK/printout.pdf" | grep -q DejaVuSansMono || fail "the printout PDF has no DejaVu Sans Mono"
echo "package $(basename "$deb"): Depends: $depends"

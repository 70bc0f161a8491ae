# `make install DESTDIR=...` puts exactly the listed files in place, and
# `make uninstall` removes exactly those, by the same commands the Makefile runs.
source "$(dirname "$0")/common.sh"
root=$WORK/root
DESTDIR=$root cmake --install "$BUILD" --prefix /usr/local >/dev/null
cp "$BUILD/install_manifest.txt" "$WORK/installed_manifest.txt"
diff -u <(expected_files /usr/local) <(cd "$root" && find . -type f -o -type l | sed 's|^\.||' | sort) ||
  fail "installed files differ from installed_files.txt"
[[ -x $root/usr/local/bin/prepay ]] || fail "prepay is not executable"
"$root/usr/local/bin/prepay" --version | grep -q '^prepay [0-9]' || fail "installed prepay --version"
zcat "$root/usr/local/share/man/man1/prepay.1.gz" | cmp -s - "$SOURCE/man/prepay.1" ||
  fail "installed man page is not man/prepay.1"

# A file of the user's own in a shared folder stays.
touch "$root/usr/local/share/man/man1/other.1"
DESTDIR=$root cmake -DMANIFEST="$WORK/installed_manifest.txt" -P "$SOURCE/cmake/uninstall.cmake" >/dev/null
left=$(cd "$root" && find . -type f | sed 's|^\.||')
[[ $left == /usr/local/share/man/man1/other.1 ]] || fail "after uninstall: ${left:-nothing}"
[[ ! -e $root/usr/local/share/doc/prepay ]] || fail "the doc folder stays after uninstall"
echo "install and uninstall: $(expected_files /usr/local | wc -l) files"

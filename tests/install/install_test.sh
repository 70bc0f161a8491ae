# `make install DESTDIR=...` puts exactly the listed files in place, and
# `make uninstall` removes exactly those and the folders the install made once
# they are empty, by the same commands the Makefile runs.
source "$(dirname "$0")/common.sh"
root=$WORK/root
created=$WORK/created_folders.txt
PREPAY_CREATED_FOLDERS=$created DESTDIR=$root cmake --install "$BUILD" --prefix /usr/local >/dev/null
cp "$BUILD/install_manifest.txt" "$WORK/installed_manifest.txt"
diff -u <(expected_files /usr/local) <(cd "$root" && find . -type f -o -type l | sed 's|^\.||' | sort) ||
  fail "installed files differ from installed_files.txt"
[[ -x $root/usr/local/bin/prepay ]] || fail "prepay is not executable"
"$root/usr/local/bin/prepay" --version | grep -q '^prepay [0-9]' || fail "installed prepay --version"
zcat "$root/usr/local/share/man/man1/prepay.1.gz" | cmp -s - "$SOURCE/man/prepay.1" ||
  fail "installed man page is not man/prepay.1"

# A file of the user's own in a shared folder stays.
touch "$root/usr/local/share/man/man1/other.1"
DESTDIR=$root cmake -DMANIFEST="$WORK/installed_manifest.txt" -DCREATED="$created" \
  -P "$SOURCE/cmake/uninstall.cmake" >/dev/null
left=$(cd "$root" && find . | sed 's|^\.||' | sort | tr '\n' ' ')
[[ $left == " /usr /usr/local /usr/local/share /usr/local/share/man /usr/local/share/man/man1 \
/usr/local/share/man/man1/other.1 " ]] || fail "after uninstall: $left"

# Without it, nothing the install made is left; a folder that was there stays.
rm "$root/usr/local/share/man/man1/other.1"
mkdir -p "$root/opt"
PREPAY_CREATED_FOLDERS=$created DESTDIR=$root cmake --install "$BUILD" --prefix /opt/prepay >/dev/null
cp "$BUILD/install_manifest.txt" "$WORK/installed_manifest.txt"
DESTDIR=$root cmake -DMANIFEST="$WORK/installed_manifest.txt" -DCREATED="$created" \
  -P "$SOURCE/cmake/uninstall.cmake" >/dev/null
left=$(cd "$root" && find . -mindepth 1 | sed 's|^\.||' | sort | tr '\n' ' ')
[[ $left == "/opt /usr /usr/local /usr/local/share /usr/local/share/man /usr/local/share/man/man1 " ]] ||
  fail "after the second uninstall: $left"
echo "install and uninstall: $(expected_files /usr/local | wc -l) files"

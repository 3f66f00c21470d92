# The Debian package of a built tree, checked as a lab machine would get it.
# Sourced by scripts/test after common.sh.

# Every file the package installs, relative to /, as the layout says.
package_layout() {
  local triplet="$1"
  local size
  printf '%s\n' \
    usr/bin/quorvalenta usr/bin/quorvalenta-cli \
    "usr/lib/$triplet/quorvalenta/libkadrix.so.1" "usr/lib/$triplet/quorvalenta/libkadrix.so.1.0.0" \
    usr/lib/udev/rules.d/60-quorvalenta.rules \
    usr/share/applications/quorvalenta.desktop \
    usr/share/mime/packages/quorvalenta.xml \
    usr/share/metainfo/quorvalenta.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/quorvalenta.svg \
    usr/share/man/man1/quorvalenta.1.gz usr/share/man/man1/quorvalenta-cli.1.gz \
    usr/share/doc/quorvalenta/copyright usr/share/doc/quorvalenta/changelog.Debian.gz
  for size in 16 22 24 32 48 64 128 256; do
    echo "usr/share/icons/hicolor/${size}x${size}/apps/quorvalenta.png"
  done
  local module=usr/lib/python3/dist-packages/quorvalenta
  printf '%s\n' "$module/__init__.py" "$module/_quorvalenta.pyi" "$module/py.typed" \
    "$module/_quorvalenta$(/usr/bin/python3 -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')"
}

# check_package TREE: packs TREE (built with -DCMAKE_INSTALL_PREFIX=/usr), runs
# lintian on the package, unpacks it into a throw-away root, compares its
# files with the layout, resolves the binaries' libraries and runs the
# installed companion's demo from there. Fails on the first problem.
check_package() (
  local tree="$1"
  local deb root triplet binary
  deb=$(package_tree "$tree")
  echo "Checking $deb"
  lintian --fail-on error "$deb"

  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  dpkg-deb -x "$deb" "$root"
  triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  diff -u <(package_layout "$triplet" | sort) \
    <(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)

  for binary in quorvalenta quorvalenta-cli; do
    if ldd "$root/usr/bin/$binary" | grep 'not found'; then
      echo "$binary: a library is missing" >&2
      return 1
    fi
    # The register library comes from the package, not from a build tree.
    [ "$(ldd "$root/usr/bin/$binary" | awk '$1 == "libkadrix.so.1" { print $3 }' | xargs realpath)" \
      = "$(realpath "$root/usr/lib/$triplet/quorvalenta/libkadrix.so.1")" ]
  done

  HOME="$root/home" "$root/usr/bin/quorvalenta-cli" demo --attempts 2 --seconds 1 --time-scale 20 \
    --folder "$root/demo" >/dev/null
  HOME="$root/home" "$root/usr/bin/quorvalenta-cli" info "$(find "$root/demo" -name force.qvd)" \
    >"$root/info.txt"
  grep -q 'Attempt 2: sampleCount 1000' "$root/info.txt"
  # Debian's python3 imports the module from where the package puts it.
  PYTHONPATH="$root/usr/lib/python3/dist-packages" /usr/bin/python3 -c \
    'import sys, quorvalenta; assert len(quorvalenta.read(sys.argv[1]).attempts) == 2' \
    "$(find "$root/demo" -name force.qvd)"
  echo "Package checked: lintian, layout, libraries, installed demo, Python module"
)

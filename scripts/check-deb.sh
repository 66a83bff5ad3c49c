#!/usr/bin/env bash
# check-deb.sh PACKAGE.deb [CHROOT]
# Installs the Debian package into a clean Debian 12 and starts it there: debootstraps a minimal
# bookworm into CHROOT (a new temporary folder when none is given; an existing one is reused),
# installs the package with apt-get (which brings its dependencies from the Debian mirror),
# then runs `mivo --version` and plays a headless start-flow script with the installed program.
# Needs root, debootstrap and the network to the Debian mirror; takes a few minutes.
set -euo pipefail
deb=$(realpath "$1")
chroot=${2:-$(mktemp -d "${TMPDIR:-/tmp}/mivo-deb12-XXXXXX")}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
here=$(cd "$(dirname "$0")/.." && pwd)

[ "$(id -u)" -eq 0 ] || { echo "check-deb: needs root (debootstrap, chroot)" >&2; exit 1; }
command -v debootstrap > /dev/null || { echo "check-deb: apt-get install debootstrap" >&2; exit 1; }

if [ ! -x "$chroot/usr/bin/apt-get" ]; then
    echo "check-deb: making a clean Debian 12 in $chroot"
    debootstrap --variant=minbase bookworm "$chroot" "$mirror" > "$chroot.debootstrap.log"
fi

mount -t proc proc "$chroot/proc"
mount --bind /dev "$chroot/dev"
trap 'umount "$chroot/dev" "$chroot/proc"' EXIT
cp /etc/resolv.conf "$chroot/etc/resolv.conf"
cp "$deb" "$chroot/tmp/mivo.deb"
cp "$here/tests/scripts/start.mivo" "$chroot/tmp/start.mivo"

chroot "$chroot" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive \
    bash -euo pipefail -c '
        apt-get update -qq
        apt-get install -y -qq /tmp/mivo.deb > /tmp/apt.log
        echo "installed: $(dpkg-query -W -f="\${Package} \${Version}" mivo)"
        mivo --version
        cd /tmp
        mivo --headless --script start.mivo --shots /tmp/shots
        ls /tmp/shots
    '
echo "check-deb: the package installs on a clean Debian 12 and runs there ($chroot)"

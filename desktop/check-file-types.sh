#!/usr/bin/env bash
# check-file-types.sh MIME_XML DESKTOP_ENTRY BIN_DIR SOURCE_DIR
#
# Checks the file types and the desktop entry as a desktop sees them once installed: MIME_XML
# (corvane-mime.xml, installed as share/mime/packages/corvane.xml) and DESKTOP_ENTRY are copied
# into a scratch folder whose caches are built here; BIN_DIR holds the corvane program that the
# entry's TryExec looks for; SOURCE_DIR gives the sample files. GLib's gio, as the desktops use it, gives each sample file's type: the example file
# and a v6Beta file with CR-LF line ends are patient files, pedigree files have theirs, and a
# plain text file stays text/plain. The entry opens patient files, and text/plain still goes to
# the application it went to before.
set -euo pipefail
mime=$1 entry=$2 bin=$3 source=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/share/mime/packages" "$scratch/share/applications" "$scratch/files" "$scratch/home"
cp "$mime" "$scratch/share/mime/packages/corvane.xml"
cp "$entry" "$scratch/share/applications/corvane.desktop"

fail=0
check() {
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected '$3', found '$2'" >&2
    fail=1
  fi
}

# The user's own defaults must not change the answer.
export XDG_DATA_HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home XDG_DATA_DIRS=$scratch/share:/usr/share
export PATH=$bin:$PATH
update-mime-database "$scratch/share/mime"
update-desktop-database "$scratch/share/applications"
type_of() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
default_for() {
  local app
  app=$(gio mime "$1" | sed -n '1s/^Default application for .*: //p')
  echo "${app:-(none)}"
}

before=$(XDG_DATA_DIRS=/usr/share default_for text/plain)

f=$scratch/files
cp "$source/examples/families.txt" "$f/families.txt"
printf 'v6Beta\r\n1\r\n' > "$f/beta.txt"
printf '\xef\xbb\xbfv6\n12\n' > "$f/marked.txt"
printf 'Notes on the families\nv6\n1\n' > "$f/notes.txt"
printf 'v6\nmany\n' > "$f/nocount.txt"
cp "$source/tests/data/pedigree/families-canrisk.txt" "$f/canrisk.txt"
cp "$source/tests/data/pedigree/twins-v4-crlf.txt" "$f/canrisk-marked.txt"
cp "$source/tests/data/pedigree/families-boadicea.txt" "$f/boadicea.txt"
# file: expected type
while read -r name expected; do
  check "type of $name" "$(type_of "$f/$name")" "$expected"
done <<'TABLE'
families.txt        application/x-corvane-patients
beta.txt            application/x-corvane-patients
marked.txt          application/x-corvane-patients
notes.txt           text/plain
nocount.txt         text/plain
canrisk.txt         application/x-canrisk-pedigree
canrisk-marked.txt  application/x-canrisk-pedigree
boadicea.txt        application/x-boadicea-pedigree
TABLE

check "default application for patient files" "$(default_for application/x-corvane-patients)" "corvane.desktop"
check "default application for text/plain" "$(default_for text/plain)" "$before"
if gio mime text/plain | grep corvane.desktop > /dev/null; then
  echo "FAIL: corvane.desktop is offered for text/plain" >&2
  fail=1
fi
exit $fail

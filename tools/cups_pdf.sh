#!/usr/bin/env bash
# The printing tests' own CUPS server with the PDF printer "CalvexaPDF".
#   tools/cups_pdf.sh start <folder>   starts a cupsd of its own in <folder>:
#       its configuration, spool, logs, the socket <folder>/cups.sock (use
#       CUPS_SERVER=<folder>/cups.sock) and the PDFs in <folder>/out
#   tools/cups_pdf.sh stop <folder>    stops it and removes <folder>
# Nothing of the machine's CUPS is touched: the PDF backend reads its fixed
# /etc/cups/cups-pdf.conf, so the server runs in a mount namespace of its own
# where a configuration of the folder's is bound over that path.
# Needs root, unshare, and the packages cups and printer-driver-cups-pdf
# (tools/deps.sh); where one is missing, start says why, starts nothing and
# succeeds, and the printing tests skip.
set -euo pipefail
dir=${2:?usage: $0 start|stop <folder>}
case "${1:-}" in
  start)
    why=
    [ "$(id -u)" = 0 ] || why="not root"
    for tool in cupsd lpadmin unshare; do
      command -v "$tool" >/dev/null || PATH=$PATH:/usr/sbin command -v "$tool" >/dev/null || why="no $tool"
    done
    [ -x /usr/lib/cups/backend/cups-pdf ] || why="no cups-pdf backend"
    ppd_in=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
    [ -r "$ppd_in" ] || why="no cups-pdf driver"
    if [ -n "$why" ]; then
      echo "no CUPS server for the printing tests: $why" >&2
      exit 0
    fi
    export PATH=$PATH:/usr/sbin
    bash "$0" stop "$dir" 2>/dev/null || true
    mkdir -p "$dir"/etc/ppd "$dir"/spool/tmp "$dir"/cache "$dir"/state "$dir"/log "$dir"/pdfspool "$dir"/out
    chmod 755 "$dir" "$dir"/etc "$dir"/log "$dir"/cache "$dir"/state
    chmod 1777 "$dir"/out "$dir"/pdfspool
    sock=$dir/cups.sock
    cat > "$dir"/etc/cupsd.conf <<CONF
Listen $sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
MaxJobs 0
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat > "$dir"/etc/cups-files.conf <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/spool/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
SystemGroup root
FileDevice No
CONF
    cat > "$dir"/cups-pdf.conf <<CONF
Out $dir/out
Spool $dir/pdfspool
Log $dir/log
Grp root
DecodeHexStrings 1
CONF
    # The cups-pdf driver with the photo papers of a booth printer added (4 x 6
    # and 5 x 7 inches): the print system asks for them by name, and the stock
    # driver would print on its default, A4.
    sed -E '/^\*(PageSize|PageRegion|ImageableArea|PaperDimension) 8x10\/8x10:/{p;s/8x10/4x6/g;s/576 720/288 432/;p;s/4x6/5x7/g;s/288 432/360 504/}' \
      "$ppd_in" > "$dir"/CalvexaPDF.ppd
    grep -q '^\*PageSize 4x6/4x6:' "$dir"/CalvexaPDF.ppd
    grep -q '^\*PageSize 5x7/5x7:' "$dir"/CalvexaPDF.ppd
    unshare --mount --propagation private sh -c \
      'mount --bind "$1" /etc/cups/cups-pdf.conf && exec cupsd -f -c "$2" -s "$3"' \
      cupsd-ns "$dir"/cups-pdf.conf "$dir"/etc/cupsd.conf "$dir"/etc/cups-files.conf \
      > "$dir"/log/cupsd.out 2>&1 < /dev/null &
    echo $! > "$dir"/cupsd.pid
    export CUPS_SERVER=$sock
    for _ in $(seq 100); do
      lpstat -r 2>/dev/null | grep -q "is running" && break
      sleep 0.1
    done
    if ! lpstat -r 2>/dev/null | grep -q "is running"; then
      cat "$dir"/log/cupsd.out "$dir"/log/error_log >&2 2>/dev/null || true
      echo "the tests' CUPS server did not start" >&2
      exit 1
    fi
    lpadmin -p CalvexaPDF -E -v cups-pdf:/ -P "$dir"/CalvexaPDF.ppd
    lpadmin -d CalvexaPDF
    lpstat -p CalvexaPDF
    ;;
  stop)
    if [ -s "$dir"/cupsd.pid ]; then
      pid=$(cat "$dir"/cupsd.pid)
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start|stop <folder>" >&2
    exit 2
    ;;
esac

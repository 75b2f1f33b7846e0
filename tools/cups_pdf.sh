#!/usr/bin/env bash
# The printing tests' own CUPS server with the PDF printer
# "calvexa_tests_own_pdf", its default, a second one,
# "calvexa_tests_own_pdf_no_a5", whose PPD has no A5 paper and takes no sizes
# of its own, and a third, "calvexa_tests_own_pdf_photo", a photo printer's
# queue that lists 4 x 6 in three times ("4x6" with a border, "4x6.Borderless"
# and "w288h432-div2", a sheet cut into two 2 x 6 strips) and keeps
# "4x6.Borderless" as its default (names no machine's own CUPS has: libcups
# reads a local printer's PPD straight from the server root). The server keeps every job's
# document (PreserveJobFiles), so that tests read what a program sent before
# the queue's filters made anything of it: <folder>/spool/d<job, 5 digits>-001.
#   tools/cups_pdf.sh start <folder>   starts a cupsd of its own in <folder>:
#       its configuration and server root <folder>/etc, spool, logs, the
#       socket <folder>/cups.sock, the PDFs in <folder>/out and a home folder
#       for the clients, <folder>/home. Clients use
#       CUPS_SERVER=<folder>/cups.sock CUPS_SERVERROOT=<folder>/etc.
#   tools/cups_pdf.sh stop <folder>    stops it and removes <folder>
# Nothing of the machine's CUPS is touched: the PDF backend reads its
# configuration from the fixed folder /etc/cups, so the server runs in a
# mount namespace of its own where a folder of <folder>'s is bound over
# /etc/cups (a folder, not the file: a file replaced outside would drop the
# mount).
# Needs root, unshare, and the packages cups and printer-driver-cups-pdf
# (tools/deps.sh); where one is missing, start says why, starts nothing and
# succeeds, and the printing tests skip.
set -euo pipefail
dir=${2:?usage: $0 start|stop <folder>}
printer=calvexa_tests_own_pdf
plain=calvexa_tests_own_pdf_no_a5
photo=calvexa_tests_own_pdf_photo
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
    [ -d /etc/cups ] || why="no /etc/cups for the PDF backend's configuration"
    if [ -n "$why" ]; then
      echo "no CUPS server for the printing tests: $why" >&2
      exit 0
    fi
    export PATH=$PATH:/usr/sbin
    bash "$0" stop "$dir" 2>/dev/null || true
    mkdir -p "$dir"/etc/ppd "$dir"/spool/tmp "$dir"/cache "$dir"/state "$dir"/log "$dir"/pdfspool "$dir"/out \
      "$dir"/backend-etc "$dir"/home
    chmod 755 "$dir" "$dir"/etc "$dir"/log "$dir"/cache "$dir"/state "$dir"/backend-etc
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
PreserveJobFiles Yes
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
    cat > "$dir"/backend-etc/cups-pdf.conf <<CONF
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
      "$ppd_in" > "$dir"/$printer.ppd
    grep -q '^\*PageSize 4x6/4x6:' "$dir"/$printer.ppd
    grep -q '^\*PageSize 5x7/5x7:' "$dir"/$printer.ppd
    # The stock driver without A5 and without custom sizes: a page on A5 goes
    # to its default paper, A4.
    sed -E -e '/^\*(PageSize|PageRegion|ImageableArea|PaperDimension) A5\//d' \
      -e '/^\*CustomPageSize True:/,/^\*End/d' -e '/^\*ParamCustomPageSize /d' \
      -e '/^\*NonUIOrderDependency: .*\*CustomPageSize/d' -e 's/^\*VariablePaperSize: True/*VariablePaperSize: False/' \
      "$ppd_in" > "$dir"/$plain.ppd
    ! grep -q 'A5/A5:\|CustomPageSize' "$dir"/$plain.ppd
    # The photo papers with two more papers of 4 x 6 inches, the bordered one
    # with a border, and the borderless one its default.
    sed -E -e 's#^(\*ImageableArea 4x6/4x6:) "0 0 288 432"#\1 "12 12 276 420"#' \
      -e '/^\*(PageSize|PageRegion|ImageableArea|PaperDimension) 4x6\/4x6:/{p;s#"12 12 276 420"#"0 0 288 432"#;s#4x6/4x6:#4x6.Borderless/4x6 Borderless:#;p;s#4x6.Borderless/4x6 Borderless:#w288h432-div2/4x6 cut into two 2x6 strips:#}' \
      -e 's/^\*Default(PageSize|PageRegion|ImageableArea|PaperDimension): A4/*Default\1: 4x6.Borderless/' \
      "$dir"/$printer.ppd > "$dir"/$photo.ppd
    grep -q '^\*PageSize 4x6.Borderless/4x6 Borderless:' "$dir"/$photo.ppd
    grep -q '^\*PaperDimension w288h432-div2/.*"288 432"' "$dir"/$photo.ppd
    grep -q '^\*DefaultPageSize: 4x6.Borderless' "$dir"/$photo.ppd
    grep -q '^\*ImageableArea 4x6/4x6: "12 12 276 420"' "$dir"/$photo.ppd
    unshare --mount --propagation private sh -c \
      'mount --bind "$1" /etc/cups && exec cupsd -f -c "$2" -s "$3"' \
      cupsd-ns "$dir"/backend-etc "$dir"/etc/cupsd.conf "$dir"/etc/cups-files.conf \
      > "$dir"/log/cupsd.out 2>&1 < /dev/null &
    echo $! > "$dir"/cupsd.pid
    export CUPS_SERVER=$sock CUPS_SERVERROOT=$dir/etc HOME=$dir/home
    for _ in $(seq 100); do
      lpstat -r 2>/dev/null | grep -q "is running" && break
      sleep 0.1
    done
    if ! lpstat -r 2>/dev/null | grep -q "is running"; then
      cat "$dir"/log/cupsd.out "$dir"/log/error_log >&2 2>/dev/null || true
      echo "the tests' CUPS server did not start" >&2
      exit 1
    fi
    lpadmin -p $printer -E -v cups-pdf:/ -P "$dir"/$printer.ppd
    lpadmin -p $plain -E -v cups-pdf:/ -P "$dir"/$plain.ppd
    lpadmin -p $photo -E -v cups-pdf:/ -P "$dir"/$photo.ppd
    lpadmin -d $printer
    lpstat -p $printer -p $plain -p $photo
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

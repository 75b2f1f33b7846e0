#!/usr/bin/env bash
# A local CUPS server with the PDF printer "CalvexaPDF", for the printing tests.
#   tools/cups_pdf.sh start <folder>   starts cupsd (unless it runs), makes
#                                      cups-pdf write into <folder>, adds the printer
#   tools/cups_pdf.sh stop             removes the printer and stops the cupsd
#                                      that start began
# Needs root and the packages cups, printer-driver-cups-pdf (tools/deps.sh).
set -euo pipefail
conf=/etc/cups/cups-pdf.conf
pidfile=/run/calvexa-cupsd.pid
case "${1:-}" in
  start)
    out=${2:?output folder}
    mkdir -p "$out"
    chmod 1777 "$out"
    # cups-pdf reads its folder from its own configuration, one "Out" line.
    sed -i -E "s|^#?Out .*|Out $out|" "$conf"
    grep -q "^Out $out\$" "$conf"
    if ! lpstat -r >/dev/null 2>&1 || lpstat -r 2>&1 | grep -q "not running"; then
      mkdir -p /run/cups
      cupsd
      for _ in $(seq 50); do
        lpstat -r 2>/dev/null | grep -q "is running" && break
        sleep 0.1
      done
      pgrep -x cupsd > "$pidfile" || true
    fi
    lpstat -r | grep -q "is running"
    # The cups-pdf driver with the 4 x 6 inch photo paper of a booth printer
    # added: the print system asks for that paper by its name "4x6", which
    # the stock driver does not list (it would print on its default, A4).
    ppd=$(mktemp /tmp/calvexa-pdf-XXXXXX.ppd)
    sed -E '/^\*(PageSize|PageRegion|ImageableArea|PaperDimension) 8x10\/8x10:/{p;s/8x10/4x6/g;s/576 720/288 432/}' \
      /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd > "$ppd"
    grep -q '^\*PageSize 4x6/4x6:' "$ppd"
    lpadmin -p CalvexaPDF -E -v cups-pdf:/ -P "$ppd"
    rm -f "$ppd"
    lpstat -p CalvexaPDF
    ;;
  stop)
    lpadmin -x CalvexaPDF 2>/dev/null || true
    if [ -s "$pidfile" ]; then
      kill "$(cat "$pidfile")" 2>/dev/null || true
      rm -f "$pidfile"
    fi
    ;;
  *)
    echo "usage: $0 start <folder> | stop" >&2
    exit 2
    ;;
esac

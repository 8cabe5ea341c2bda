#!/bin/sh
# Fails, naming the file and the include, when a source file includes a
# header of a higher layer than its own (tools/layers.txt, lowest first).
# Tests, benchmarks and fuzz harnesses may include anything.
set -e
root=${1:-$(dirname "$0")/..}
cd "$root"
find $(grep -v '^#' tools/layers.txt | grep -v '^$' | sort -u) -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) |
    sort |
    awk -v table=tools/layers.txt '
        BEGIN {
            n = 0
            while ((getline line < table) > 0) {
                if (line ~ /^#/ || line ~ /^[ \t]*$/) continue
                rank[line] = n++
            }
            bad = 0
        }
        function folder(path,   i) {
            i = match(path, /\/[^\/]*$/)
            return i ? substr(path, 1, i - 1) : ""
        }
        {
            file = $0
            own = folder(file)
            if (!(own in rank)) next
            lineno = 0
            while ((getline text < file) > 0) {
                lineno++
                if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
                header = text
                sub(/^[^"]*"/, "", header)
                sub(/".*$/, "", header)
                target = folder(header)
                if (!(target in rank)) continue
                if (rank[target] > rank[own]) {
                    printf "%s:%d: includes \"%s\" of layer %s, above its own layer %s\n", file, lineno, header, target, own
                    bad = 1
                }
            }
            close(file)
        }
        END {
            if (bad) {
                print "Layer check failed: see tools/layers.txt for the order"
                exit 1
            }
            print "Layer check passed"
        }'

#!/usr/bin/env bash
# Checks the include directions of src/ against the table in docs/layout.md ("Directions inside the
# game"): the engine includes no game code, game code does not include app/, and each game subsystem
# includes only itself, platform/ and the subsystems its line names ("*": any). Prints each include that
# breaks a rule with its file and line; exits 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

table=$(sed -n '/<!-- layers -->/,/<!-- \/layers -->/p' docs/layout.md | grep -E '^[a-z_]+:' || true)
[ -n "$table" ] || { echo "check-layers: no table of directions in docs/layout.md"; exit 2; }
subsystems=$(cd src && ls -d */ | tr -d / | tr '\n' ' ')

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' src --include='*.h' --include='*.cpp' |
    awk -v table="$table" -v subsystems="$subsystems" '
    BEGIN {
        n = split(table, lines, "\n")
        for (i = 1; i <= n; ++i) {
            split(lines[i], f, ":")
            allowed[f[1]] = " " f[2] " "
            gsub(/[[:space:]]+/, " ", allowed[f[1]])
        }
        m = split(subsystems, s, " ")
        for (i = 1; i <= m; ++i) {
            exists[s[i]] = 1
            if (s[i] != "platform" && s[i] != "app" && !(s[i] in allowed)) {
                print "src/" s[i] ": a subsystem with no line in the table of docs/layout.md; add one"
                bad = 1
            }
        }
    }
    {
        split($0, p, ":")
        file = p[1]; line = p[2]
        split(file, path, "/"); sub_ = path[2]
        target = $0; sub(/^[^"]*"/, "", target); sub(/\/.*/, "", target)
        if (target == sub_ || !(target in exists) || sub_ == "app") next
        why = ""
        if (sub_ == "platform") why = "the engine never includes game code"
        else if (target == "platform") next
        else if (target == "app") why = "game code never includes app/"
        else if (!(sub_ in allowed)) next
        else if (index(allowed[sub_], " * ") || index(allowed[sub_], " " target " ")) next
        else why = sub_ "/ may include only" allowed[sub_] "(docs/layout.md)"
        print file ":" line ": includes " target "/: " why
        bad = 1
    }
    END { exit bad }'

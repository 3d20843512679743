#!/bin/sh
# Prints this machine's apt sources as one-line entries ("deb URI SUITE COMPONENTS..."): deb822 stanzas
# from sources.list.d/*.sources, one-line entries from sources.list and *.list, options and comments left
# out. Whoever needs Debian's mirror reads it from here rather than naming one.
set -eu

for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] || continue
  sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$file" | awk '$1 == "deb" && NF >= 4'
done
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  awk 'BEGIN { RS = ""; FS = "\n" }
    {
      types = uris = suites = components = ""; enabled = "yes"
      for (i = 1; i <= NF; i++) {
        line = $i
        if (line ~ /^#/ || line !~ /:/) continue
        key = tolower(substr(line, 1, index(line, ":") - 1))
        value = substr(line, index(line, ":") + 1)
        if (key == "types") types = value
        else if (key == "uris") uris = value
        else if (key == "suites") suites = value
        else if (key == "components") components = value
        else if (key == "enabled") enabled = value
      }
      if (types !~ /(^|[ \t])deb([ \t]|$)/ || enabled ~ /no/) next
      nu = split(uris, u, /[ \t]+/); ns = split(suites, s, /[ \t]+/)
      for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++)
        if (u[i] != "" && s[j] != "") print "deb", u[i], s[j], components
    }' "$file"
done

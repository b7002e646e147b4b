#!/usr/bin/env bash
# Each text without English, planted in a copy of the page, is found and
# named; the page as it is passes.
set -euo pipefail
check=$1
root=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/web "$tree"/translations
cp "$root"/web/*.js "$root"/web/*.html "$tree"/web/
cp "$root"/translations/*_en.ts "$tree"/translations/
"$check" --root "$tree" >/dev/null || { echo "the page as it is was refused"; exit 1; }
planted=(  # the file, the line planted at its end, the text named; split at "#"
  "teacher.js#tr(kContext, 'Новый текст');#ClassServer|Новый текст"
  'teacher.html#<p data-tr="ClassServer|Без перевода">x</p>#ClassServer|Без перевода'
  'class.js#tr("ProtocolBook", "Нет такого");#ProtocolBook|Нет такого'
  'page.js#tr("Page", "часть " + "вторая");#Page|часть вторая'
  'page.js#trn("LoadChart", "%n точек", 3);#LoadChart|%n точек'
)
for row in "${planted[@]}"; do
  IFS='#' read -r file line text <<<"$row"
  cp "$tree/web/$file" "$tree/$file.kept"
  echo "$line" >>"$tree/web/$file"
  if out=$("$check" --root "$tree"); then echo "not refused: $line in $file"; exit 1; fi
  grep -qF "web/$file:" <<<"$out" && grep -qF "no English for $text" <<<"$out" ||
    { echo "for $line, expected web/$file and $text, got: $out"; exit 1; }
  mv "$tree/$file.kept" "$tree/web/$file"
done
# A text listed with an empty English has none.
sed -i 's/^export const kClassServerTexts = \[$/&\n  ["Пустой", ""],/' "$tree/web/class-texts.js"
echo "tr(kContext, 'Пустой');" >>"$tree/web/teacher.js"
if out=$("$check" --root "$tree"); then echo "not refused: a text whose English is empty"; exit 1; fi
grep -qF "no English for ClassServer|Пустой" <<<"$out" || { echo "for an empty English, got: $out"; exit 1; }
echo "planted texts without English: $(( ${#planted[@]} + 1 )) refused"

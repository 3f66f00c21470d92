# Checks of the sources before anything is built. Sourced by scripts/test.

# The layers may only include downwards (see ARCHITECTURE.md): each folder
# names the folders its sources may include from, and the folders that must
# build without Qt.

# folder: the include roots it may use besides its own files
LAYER_RULES=(
  "common:common"
  "src/core:core common"
  "src/link:link core common"
  "src/results:results link core common"
  "src/analysis:analysis results link core common"
  "src/procedures:procedures analysis results link core common"
  "src/render:render procedures analysis results link core common"
  "src/cli:cli render procedures analysis results link core common kadrix"
  "src/app:app render procedures analysis results link core common kadrix"
  "python/src:analysis results link core common"
  "kadrix/xml:xml common"
  "kadrix/register:register xml kadrix common"
  "kadrix/dialogs:dialogs register xml kadrix common"
)
# Folders of standard C++ only.
QT_FREE_LAYERS=(common src/core src/link src/results src/analysis src/procedures kadrix/xml kadrix/register
  python/src)
# Every include root a layer could name.
INCLUDE_ROOTS="common core link results analysis procedures render cli app kadrix xml register dialogs"

# Prints each include that goes against the rules; fails when there is one.
check_layers() {
  local root="$1" rule folder allowed faults=0 line file included
  for rule in "${LAYER_RULES[@]}"; do
    folder="${rule%%:*}"
    allowed=" ${rule#*:} "
    while IFS= read -r line; do
      file="${line%%:*}"
      included="${line#*#include \"}"
      included="${included%%/*}"
      case " $INCLUDE_ROOTS " in *" $included "*) ;; *) continue ;; esac
      case "$allowed" in *" $included "*) ;; *)
        echo "$file includes from $included/, which $folder may not use"
        faults=1 ;;
      esac
    done < <(cd "$root" && grep -rHE '^#include "[^"/]+/' "$folder" --include='*.h' --include='*.cpp')
  done
  for folder in "${QT_FREE_LAYERS[@]}"; do
    while IFS= read -r line; do
      echo "${line%%:*} includes Qt, which $folder builds without"
      faults=1
    done < <(cd "$root" && grep -rHE '^#include <Q' "$folder" --include='*.h' --include='*.cpp')
  done
  return "$faults"
}

# Prints how each C++ source differs from .clang-format's layout; fails when
# one does. A table the layout would break up keeps its own between
# "// clang-format off" and "// clang-format on".
check_format() {
  local root="$1"
  (cd "$root" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)
}

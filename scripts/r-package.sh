#!/usr/bin/env bash
# Writes the R package's source tarball, dogpop_VERSION.tar.gz, into OUTDIR.
# The package holds every source it compiles: the library's folders
# (platform, likelihood, fitting, exports) and the analysis layer's, copied
# into src/ with their folder names so their includes keep working, beside
# the package's own R code, glue and tests from r/package. It is put
# together and built in a staging folder; the checkout is only read.
set -euo pipefail
usage="usage: scripts/r-package.sh OUTDIR"
[ $# -eq 1 ] || { echo "$usage" >&2; exit 2; }
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$1"
outdir="$(cd "$1" && pwd)"
r="${R:-R}"
command -v "$r" >/dev/null || { echo "r-package.sh: R not found (scripts/deps.d/r.packages)" >&2; exit 1; }

version="$(sed -n 's/^project(dogpop VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
[ -n "$version" ] || { echo "r-package.sh: no version in CMakeLists.txt" >&2; exit 1; }

staging="$(mktemp -d)"
trap 'rm -rf "$staging"' EXIT
package="$staging/dogpop"
mkdir -p "$package"
cp -R "$root/r/package/." "$package/"
sed "s/@VERSION@/$version/" "$package/DESCRIPTION.in" > "$package/DESCRIPTION"
rm "$package/DESCRIPTION.in"

# The library and the analysis layer, without the Windows DLL's own files
# and without the tests and build files that live beside them.
for folder in platform likelihood fitting analysis analysis/survey_file analysis/runs analysis/text_output; do
  mkdir -p "$package/src/$folder"
  cp "$root/$folder"/*.cpp "$package/src/$folder/"
  # analysis/runs keeps every header in its public folder.
  if compgen -G "$root/$folder/*.h" >/dev/null; then cp "$root/$folder"/*.h "$package/src/$folder/"; fi
done
# The analysis layer's public headers, in the folders its include paths name.
for folder in analysis/include analysis/survey_file/include/dogpop_text \
              analysis/text_output/include/dogpop_text analysis/runs/include/dogpop_runs; do
  mkdir -p "$package/src/$folder"
  cp "$root/$folder"/*.h "$package/src/$folder/"
done
cp "$root/platform"/*.inc "$package/src/platform/"
# The example survey file, for system.file("extdata", "survey_zones.csv").
mkdir -p "$package/inst/extdata"
cp "$root/examples/survey_zones.csv" "$package/inst/extdata/"
# The survey files every front end's tests read, for the package's own.
mkdir -p "$package/tests/testthat/survey_files"
cp "$root/tests/survey_files"/*.csv "$root/tests/survey_files"/*.expected \
  "$package/tests/testthat/survey_files/"
# The package writes to R's console instead (src/r_host_output.cpp).
rm "$package/src/platform/host_output.cpp"
mkdir -p "$package/src/exports"
cp "$root/exports/dogpop.h" "$root/exports/exported_routines.cpp" "$package/src/exports/"

(cd "$staging" && "$r" CMD build --no-manual dogpop >build.log 2>&1) || {
  cat "$staging/build.log" >&2
  exit 1
}
cp "$staging/dogpop_$version.tar.gz" "$outdir/"
echo "$outdir/dogpop_$version.tar.gz"

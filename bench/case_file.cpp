#include "case_file.h"

namespace dogpop_bench {

bool write_case_file(const char* path, std::uint64_t seed, const std::vector<FieldCase>& cases) {
  std::FILE* out = std::fopen(path, "w");
  if (out == nullptr) return false;
  std::fprintf(out, "# dogpop simulated cases, seed %llu, %zu cases\n",
               static_cast<unsigned long long>(seed), cases.size());
  for (const FieldCase& c : cases) {
    std::fprintf(out, "%d %d %d %d %d %.17g", c.case_index, c.n, c.ibound, c.isurv,
                 c.same_dogs_out_every_day ? 1 : 0, c.compound_share);
    for (double t : c.truth) std::fprintf(out, " %.17g", t);
    for (int v : c.iuser) std::fprintf(out, " %d", v);
    for (double v : c.user) std::fprintf(out, " %.17g", v);
    for (const double* a : {c.bl, c.bu, c.xc}) {
      for (int i = 0; i < c.n; ++i) std::fprintf(out, " %.17g", a[i]);
    }
    std::fprintf(out, " %d\n", static_cast<int>(c.kind));
  }
  return std::fclose(out) == 0;
}

void write_outcome_header(std::FILE* out) {
  std::fprintf(out, "method\tcase\tn\tstatus\tevaluations\tf\treported_f\tseconds\tinside_bounds\n");
}

void write_outcome(std::FILE* out, const char* method, const FieldCase& c, const FitOutcome& o) {
  std::fprintf(out, "%s\t%d\t%d\t%d\t%ld\t%.17g\t%.17g\t%.9g\t%d\n", method, c.case_index, c.n,
               o.status, o.evaluations, o.f, o.reported_f, o.seconds, o.inside_bounds ? 1 : 0);
}

}  // namespace dogpop_bench

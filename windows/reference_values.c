/*
 * The Linux build's answers to the platform cases, for the Windows host to
 * compare against: one line "NAME VALUE" each, 17 significant digits, in
 * the file named on the command line. The fit's trace goes to standard
 * output as usual.
 */
#include <stdio.h>

#include "platform_cases.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
    return 2;
  }
  const struct routine_table routines = {LOGMULTI, LOGBIN, LOGLIK, FUNCT1, N_E04JYF};
  struct case_values values = {0};
  int free_variables = 0, evaluations = 0;
  run_worked_examples(&routines, &values);
  run_fit_case(&routines, &values, &free_variables, &evaluations);

  FILE* out = fopen(argv[1], "w");
  if (!out) {
    perror(argv[1]);
    return 1;
  }
  for (int i = 0; i < values.count; ++i)
    fprintf(out, "%s %.17g\n", values.item[i].name, values.item[i].value);
  if (fclose(out) != 0) {
    perror(argv[1]);
    return 1;
  }
  return 0;
}

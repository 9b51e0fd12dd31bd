/* Built against an installed dogpop: one zone analysed through the
   analysis layer, as a host in any language would. */
#include <stdio.h>

#include <dogpop_analysis.h>

int main(void) {
  dogpop_zone zone = {88, 143, 27, 23, 26, 14, 27, 22, 5, {64, 50, 57, 43, 66}, {28, 29, 42, 30, 35}};
  dogpop_settings settings;
  dogpop_result result;
  dogpop_default_settings(&settings);
  settings.intervals = 0;
  if (dogpop_analyse_zone(&zone, &settings, &result, NULL) != 0 || !result.converged) {
    printf("not analysed: %s\n", result.status);
    return 1;
  }
  return result.parameter[DOGPOP_TDOG].value > 300 && result.parameter[DOGPOP_TDOG].value < 600
             ? 0
             : 1;
}

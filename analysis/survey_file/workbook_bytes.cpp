#include "analysis/survey_file/workbook_bytes.h"

namespace dogpop_analysis {
namespace {

// .xlsx and .ods are ZIP archives; .xls (and old .doc) the OLE2 compound file.
constexpr std::string_view kZipStart = "PK\x03\x04";
constexpr std::string_view kOle2Start = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// An OpenDocument file stores its media type, uncompressed, as its first entry.
constexpr std::string_view kOdsType = "application/vnd.oasis.opendocument.spreadsheet";
// An Office Open XML workbook keeps its sheets under xl/.
constexpr std::string_view kXlsxFolder = "xl/";

}  // namespace

std::string workbook_kind(std::string_view bytes) {
  if (bytes.substr(0, kOle2Start.size()) == kOle2Start) return "an Excel 97-2003 workbook (.xls)";
  if (bytes.substr(0, kZipStart.size()) != kZipStart) return "";
  if (bytes.find(kOdsType) != std::string_view::npos) return "an OpenDocument spreadsheet (.ods)";
  if (bytes.find(kXlsxFolder) != std::string_view::npos) return "an Excel workbook (.xlsx)";
  return "a ZIP archive";
}

bool starts_like_workbook(std::string_view start) {
  return start.substr(0, kOle2Start.size()) == kOle2Start ||
         start.substr(0, kZipStart.size()) == kZipStart;
}

}  // namespace dogpop_analysis

// The shared survey-file cases (tests/survey_files): each file and what every
// front end must read from it, as tests/survey_files/README.md describes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dogpop_analysis.h"

namespace dogpop_survey_cases {

struct ExpectedZone {
  std::int64_t line = 0;
  std::string name, counts, street;
};

struct ExpectedProblem {
  std::int64_t line = 0, column = 0;
  std::string where;  // "line 7, column F `m2`"
  std::string message;
};

struct SurveyCase {
  std::string name;  // the file's name without .csv
  std::string path;
  std::int64_t windows1252_line = 0;
  std::vector<ExpectedZone> zones;
  std::vector<ExpectedProblem> problems;
  std::vector<std::string> notes;  // each as shown after "NAME: "
};

inline std::string unescaped(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      out += s[++i] == 'n' ? '\n' : s[i];
    } else {
      out += s[i];
    }
  }
  return out;
}

inline std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == '\t') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

inline std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every case of the folder, sorted by name.
inline std::vector<SurveyCase> survey_cases(const std::string& folder = DOGPOP_SURVEY_FILES) {
  std::vector<SurveyCase> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".csv") continue;
    SurveyCase c;
    c.name = entry.path().stem().string();
    c.path = entry.path().string();
    std::istringstream expected(read_bytes(folder + "/" + c.name + ".expected"));
    for (std::string line; std::getline(expected, line);) {
      if (line.empty() || line[0] == '#') continue;
      const std::vector<std::string> f = split_tabs(line);
      if (f[0] == "windows1252") c.windows1252_line = std::stoll(f.at(1));
      if (f[0] == "zone") c.zones.push_back({std::stoll(f.at(1)), unescaped(f.at(2)), f.at(3), f.at(4)});
      if (f[0] == "problem") {
        c.problems.push_back({std::stoll(f.at(1)), std::stoll(f.at(2)), f.at(3), unescaped(f.at(4))});
      }
      if (f[0] == "note") c.notes.push_back(unescaped(f.at(1)));
    }
    out.push_back(c);
  }
  std::sort(out.begin(), out.end(), [](const SurveyCase& a, const SurveyCase& b) { return a.name < b.name; });
  return out;
}

// Every note the reader gives the file read as `name`, one a line: the
// encoding's first, then the rows left out.
inline std::string notes_text(const SurveyCase& c, const std::string& name) {
  std::string out;
  if (c.windows1252_line > 0) {
    out = name + ": line " + std::to_string(c.windows1252_line) +
          " is not UTF-8: the file is read as Windows-1252";
  }
  for (const std::string& note : c.notes) out += (out.empty() ? "" : "\n") + name + ": " + note;
  return out;
}

inline std::string counts_text(const dogpop_zone& z) {
  std::string out;
  for (int v : {z.marked_confined, z.marked_unconfined, z.smc, z.smucv, z.smucuv, z.sumc, z.sumucv,
                z.sumucuv}) {
    out += (out.empty() ? "" : " ") + std::to_string(v);
  }
  return out;
}

inline std::string street_text(const dogpop_zone& z) {
  std::string out;
  for (int s = 0; s < z.surveys; ++s) {
    out += (s ? " " : "") + std::to_string(z.k[s]) + " " + std::to_string(z.m[s]);
  }
  return out;
}

}  // namespace dogpop_survey_cases

// `scenario timetable`: a scenario built in memory, as `scenario build`
// builds it, and its timetable checked against the train's fastest run,
// shown as a table per station (its position, where it stops, the scheduled
// time, the earliest arrival at the line's speeds and with the fastest run,
// the slack, the verdict), with the train's values and notes; or as the JSON
// object of `build --json` with a "timetable" key. Nothing is written.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "costruzione.h"
#include "orario/controllo.h"
#include "platform/piattaforma.h"

struct richiesta_orario {
  richiesta_build build;  // folder or names and sources, encoding, --werror, the train
  bool json = false;
};

// The check as a table for standard output, under `titolo`.
std::string tabella_orario(const controllo_orario& c, const std::string& titolo);

// {"model": {...}, "stops": [...], "notes": [...]}: docs/sorgenti.md
// documents the keys.
nlohmann::json json_orario(const controllo_orario& c);

// The whole command: the build's report on `errori`, the table or the JSON
// object on `uscita`; the exit status as `scenario build`'s (0, 1 a build
// error or with --werror a warning, 2 bad use, 3 a failed operation).
int comando_timetable(piattaforma& sistema, const richiesta_orario& richiesta, bool mostra_riga,
                      std::ostream& uscita, std::ostream& errori);

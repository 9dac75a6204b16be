// The check of a timetable: each station's scheduled time against the one
// before it, as a time of day, as a step forward in time, and against what
// the line's speeds and this train's fastest run allow.
//
// Consecutive times: the first station's is when the train leaves, any
// other's when it arrives (or passes). A time earlier on the clock than the
// one before is the next day's when that makes the step shorter than 12
// hours (23:50 then 00:10 is 20 minutes), else it goes backwards (13:31 then
// 12:00), and that pair is checked no further.
//
// The time needed between two stations: the fastest run from the one to the
// other, plus the least dwell at the one before when the train stops there
// (not at the first station, whose time is its departure).
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnosi/diagnostica.h"
#include "model/cella.h"
#include "model/voce.h"
#include "orario/corsa.h"
#include "orario/fermate.h"
#include "orario/orario_letto.h"
#include "orario/treno.h"

inline constexpr int64_t secondi_al_giorno = 86400;
// A step back on the clock shorter than this, taken the other way, is a run
// past midnight.
inline constexpr int64_t salto_mezzanotte_massimo = 12 * 3600;

enum class esito_orario : uint8_t {
  partenza,         // the first station
  ok,               // time enough
  stretto,          // closer than the fastest run (and dwell)
  impossibile,      // closer than the line's speeds alone
  all_indietro,     // earlier than the station before
  non_valido,       // not a time of day
  non_calcolabile,  // the run cannot tell (an invalid time before, a limit of 0, a climb, ...)
};

// "ok", "stretto", "impossibile", "all'indietro", "non valido", "non
// calcolabile", "partenza".
std::string_view nome_esito(esito_orario e);
// The same as a key: "ok", "tight", "impossible", "backwards", "invalid",
// "unknown", "departure".
std::string_view chiave_esito(esito_orario e);

struct riga_orario {
  fermata stazione;
  std::optional<orario_letto> letto;  // what the reader saw, where the build has it
  bool valido = true;                 // a time of day
  // The time on one clock from the first station's: the days past midnight
  // added.
  int64_t continuo = 0;
  // From the station before (nothing for the first):
  int64_t intervallo = 0;  // scheduled, s
  bool dopo_mezzanotte = false;
  double tempo_linea = std::numeric_limits<double>::infinity();
  std::optional<double> tempo_corsa;  // the fastest run, s
  double sosta = 0;                   // the dwell counted at the station before
  std::optional<double> necessario;   // run and dwell
  esito_orario esito = esito_orario::partenza;
  // The verdict rests on a value the run took otherwise than given: it may
  // be wrong (the table says so; the build does not warn of it).
  bool incerto = false;
  std::string perche;  // why it cannot be told, or is not sure, in words (UTF-8)
};

struct controllo_orario {
  treno_corsa treno;
  std::vector<riga_orario> righe;
  std::vector<std::string> note;  // the train's and the run's (UTF-8)
};

// Checks the times of `fermate` against run `c` of train `t`. `letti`: what
// the reader saw of each time, in the stations' order (empty for files
// alone: then a time is valid when it lies within one day).
controllo_orario controlla_orario(const std::vector<fermata>& fermate, const corsa& c, const treno_corsa& t,
                                  const std::vector<orario_letto>& letti);

// The run and the check of a built model with `stazioni` stations;
// `con_tempi` and `memoria` as corsa_piu_veloce's.
struct orario_verificato {
  corsa c;
  controllo_orario controllo;
};
orario_verificato verifica_orario(const std::vector<cella>& percorso, const tabella_testata& testata,
                                  int32_t stazioni, const std::vector<orario_letto>& letti,
                                  const parametri_treno& p, bool con_tempi = true,
                                  std::pmr::memory_resource* memoria = std::pmr::get_default_resource());

// The warnings of a check whose rows carry what the reader saw: each at the
// later station's time values in the train source, with the earlier
// station's as related place. A verdict that is not sure gives none.
std::vector<diagnostica> avvisi_orario(const controllo_orario& c);

// --- the warnings' words (UTF-8; names as stored, in Windows-1252) -----------
std::string testo_orario_non_valido(const orario_letto& l, int32_t salvato);
std::string testo_orario_all_indietro(int32_t orario, std::string_view nome_prima, int32_t orario_prima);
std::string testo_orario_impossibile(std::string_view da, std::string_view a, int64_t metri, int64_t previsti,
                                     double servono);
// `sosta` 0: no dwell counted.
std::string testo_orario_stretto(std::string_view da, std::string_view a, int64_t metri, int64_t previsti,
                                 double corsa, double sosta);

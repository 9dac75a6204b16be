// The timetable command: the build in memory, then the table or the JSON of
// its check.
#include "tabella_orario.h"

#include <algorithm>
#include <cmath>

#include "driver/stati_uscita.h"
#include "model/windows1252.h"
#include "orario/tempi.h"

namespace {

using json = nlohmann::json;

// Whole seconds, at least `s`.
int64_t in_su(double s) { return static_cast<int64_t>(std::ceil(std::min(s, 1e15) - 1e-6)); }

// A time of day on the clock, the days dropped.
std::string sul_quadrante(int64_t s) { return testo_ora(((s % secondi_al_giorno) + secondi_al_giorno) % secondi_al_giorno); }

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "più" is 4 bytes and 3
// characters, so columns line up with accented names.
size_t caratteri(std::string_view t) {
  size_t n = 0;
  for (unsigned char c : t) n += (c & 0xC0) != 0x80;
  return n;
}

// `t` filled with blanks to `larghezza` characters, on the left or on the right.
std::string a_sinistra(const std::string& t, size_t larghezza) {
  // Text already as wide as `larghezza` or wider comes back unchanged, never cut.
  return t + std::string(larghezza > caratteri(t) ? larghezza - caratteri(t) : 0, ' ');
}
std::string a_destra(const std::string& t, size_t larghezza) {
  return std::string(larghezza > caratteri(t) ? larghezza - caratteri(t) : 0, ' ') + t;
}

// What a row shows from the station before: the earliest arrivals and the
// slack, when the pair was measured.
struct misure {
  // Each field stays empty when that measure was not taken, and the table then shows "-".
  std::optional<int64_t> alla_linea, piu_veloce, margine;
};
// Row k is measured from row k-1's `continuo` time. Nothing is measured for the first row, for a
// row whose verdict is non_valido or all_indietro, or when the previous row is not valid.
misure misure_di(const controllo_orario& c, size_t k) {
  misure m;
  const riga_orario& x = c.righe[k];
  if (k == 0 || x.esito == esito_orario::non_valido || x.esito == esito_orario::all_indietro ||
      !c.righe[k - 1].valido)
    return m;
  const int64_t partenza = c.righe[k - 1].continuo;
  if (std::isfinite(x.tempo_linea)) m.alla_linea = partenza + in_su(x.tempo_linea);
  if (x.necessario) {
    // The seconds are rounded up by `in_su`, which first takes off 1e-6 so a value a hair above a
    // whole second stays on it. For example, a departure at 3600 with 250.3 s needed gives 251, so
    // the fastest arrival is 3851, and an interval of 300 leaves a margin of 49.
    m.piu_veloce = partenza + in_su(*x.necessario);
    m.margine = x.intervallo - in_su(*x.necessario);
  }
  return m;
}

// A verdict the check is not sure of gets "?", which the legend explains.
std::string verdetto(const riga_orario& x) {
  std::string v(nome_esito(x.esito));
  if (x.incerto) v += "?";
  return v;
}

std::string metri(int64_t m) { return std::to_string(m) + " m"; }

}  // namespace

// Builds the text in three parts: the train's values with the option that sets each, then the
// table with its legend, then the notes. Column widths are measured over the heading and every
// row.
std::string tabella_orario(const controllo_orario& c, const std::string& titolo) {
  const treno_corsa& t = c.treno;
  const parametri_treno& p = t.parametri;
  std::string o = titolo + "\n\n";
  o += "il treno della corsa (ogni valore si cambia con la sua opzione):\n";
  // Name padded to 16 characters and value to 11, then how the value is set.
  auto valore = [&](const std::string& nome, const std::string& v, const std::string& come) {
    o += "  " + a_sinistra(nome, 16) + a_sinistra(v, 11) + come + "\n";
  };
  valore("vetture", std::to_string(t.vetture), p.vetture ? "--cars" : "--cars (dallo scenario)");
  valore("massa frenata", std::to_string(t.massa_frenata) + " %",
         std::string(p.massa_frenata ? "--braked-mass" : "--braked-mass (dallo scenario)") +
             (t.massa_frenata != t.massa_frenata_data ? ", data " + std::to_string(t.massa_frenata_data) + " %" : ""));
  valore("lunghezza", numero_testo(t.lunghezza) + " m",
         "--loco-length " + numero_testo(p.lunghezza_locomotiva) + " m, più --car-length " +
             numero_testo(p.lunghezza_vettura) + " m a vettura");
  valore("accelerazione", numero_testo(p.accelerazione) + " m/s²", "--acceleration, in piano");
  valore("frenatura", numero_testo(t.frenatura) + " m/s²",
         "--braking " + numero_testo(p.frenatura_100) + " m/s² al 100 % di massa frenata, in piano");
  valore("aderenza", numero_testo(p.aderenza), "--adhesion, il coefficiente dove la cella dice 100");
  valore("sosta minima", numero_testo(p.sosta) + " s", "--dwell, a ogni fermata ma non alla prima");
  o += "\n";

  // With no stations there is neither table nor legend, only this line.
  if (c.righe.empty()) {
    o += "nessuna stazione: nessun orario da controllare\n";
  } else {
    // Every cell is text, so one loop can measure all widths.
    struct riga {
      std::string nome, posizione, fermata, previsto, linea, veloce, margine, esito;
    };
    std::vector<riga> righe = {{"stazione", "posizione", "fermata", "previsto", "alla linea", "più veloce", "margine",
                                "esito"}};
    for (size_t k = 0; k < c.righe.size(); ++k) {
      const riga_orario& x = c.righe[k];
      const misure m = misure_di(c, k);
      righe.push_back({da_cp1252_a_utf8(x.stazione.nome), metri(x.stazione.posizione),
                       x.stazione.sosta ? metri(x.stazione.metro) : "transito", testo_ora(x.stazione.orario),
                       m.alla_linea ? sul_quadrante(*m.alla_linea) : "-", m.piu_veloce ? sul_quadrante(*m.piu_veloce) : "-",
                       m.margine ? (*m.margine >= 0 ? "+" : "") + testo_durata(*m.margine) : "-", verdetto(x)});
    }
    // Widest cell of each of the eight columns, in the heading's order.
    std::array<size_t, 8> l{};
    for (const riga& r : righe) {
      size_t i = 0;
      for (const std::string* campo : {&r.nome, &r.posizione, &r.fermata, &r.previsto, &r.linea, &r.veloce,
                                       &r.margine, &r.esito})
        l[i] = std::max(l[i], caratteri(*campo)), ++i;
    }
    // Names and times are aligned left, while positions, stops and margins are aligned right. The
    // verdict is not padded, so lines end without blanks.
    for (const riga& r : righe)
      o += a_sinistra(r.nome, l[0]) + "  " + a_destra(r.posizione, l[1]) + "  " + a_destra(r.fermata, l[2]) + "  " +
           a_sinistra(r.previsto, l[3]) + "  " + a_sinistra(r.linea, l[4]) + "  " + a_sinistra(r.veloce, l[5]) +
           "  " + a_destra(r.margine, l[6]) + "  " + r.esito + "\n";
    o += "\nalla linea: il primo arrivo possibile alle velocità della linea, partendo all'orario della stazione "
         "prima;\npiù veloce: con la corsa più veloce del treno e la sosta minima; margine: previsto meno più veloce; "
         "\"?\": un verdetto non sicuro (vedi le note)\n";
  }

  // The check's own notes come first, then each station's reason, prefixed by its name.
  std::vector<std::string> note = c.note;
  for (const riga_orario& x : c.righe)
    if (!x.perche.empty()) note.push_back(da_cp1252_a_utf8(x.stazione.nome) + ": " + x.perche);
  if (!note.empty()) {
    o += "\nnote:\n";
    for (const std::string& n : note) o += "  - " + n + "\n";
  }
  return o;
}

// The same check as raw numbers (seconds, metres, m/s²), with null where the table shows "-".
json json_orario(const controllo_orario& c) {
  const treno_corsa& t = c.treno;
  const parametri_treno& p = t.parametri;
  json j;
  j["model"] = {{"cars", t.vetture},
                {"cars_from", p.vetture ? "option" : "scenario"},
                {"braked_mass", t.massa_frenata},
                {"braked_mass_given", t.massa_frenata_data},
                {"braked_mass_from", p.massa_frenata ? "option" : "scenario"},
                {"length", t.lunghezza},
                {"loco_length", p.lunghezza_locomotiva},
                {"car_length", p.lunghezza_vettura},
                {"acceleration", p.accelerazione},
                {"braking_at_100", p.frenatura_100},
                {"braking", t.frenatura},
                {"adhesion", p.aderenza},
                {"dwell", p.sosta},
                {"gravity", accelerazione_gravita}};
  auto o_nullo = [](const auto& v) { return v ? json(*v) : json(nullptr); };
  j["stops"] = json::array();
  for (size_t k = 0; k < c.righe.size(); ++k) {
    const riga_orario& x = c.righe[k];
    const misure m = misure_di(c, k);
    // The four verdicts for which a pair was timed; only for them are line_time, run_time, dwell
    // and needed given. An interval needs both this row and the one before to be valid.
    const bool misurata = k > 0 && (x.esito == esito_orario::ok || x.esito == esito_orario::stretto ||
                                    x.esito == esito_orario::impossibile || x.esito == esito_orario::non_calcolabile);
    j["stops"].push_back({
        {"record", x.stazione.voce},
        {"name", da_cp1252_a_utf8(x.stazione.nome)},
        {"position", x.stazione.posizione},
        {"stop", x.stazione.sosta},
        {"metre", x.stazione.metro},
        {"scheduled", x.stazione.orario},
        {"scheduled_text", testo_ora(x.stazione.orario)},
        {"valid", x.valido},
        {"after_midnight", x.dopo_mezzanotte},
        {"interval", k > 0 && x.valido && c.righe[k - 1].valido ? json(x.intervallo) : json(nullptr)},
        {"line_time", misurata && std::isfinite(x.tempo_linea) ? json(x.tempo_linea) : json(nullptr)},
        {"run_time", misurata ? o_nullo(x.tempo_corsa) : json(nullptr)},
        {"dwell", misurata ? json(x.sosta) : json(nullptr)},
        {"needed", misurata ? o_nullo(x.necessario) : json(nullptr)},
        {"at_line_speed", o_nullo(m.alla_linea)},
        {"fastest", o_nullo(m.piu_veloce)},
        {"slack", o_nullo(m.margine)},
        {"verdict", chiave_esito(x.esito)},
        {"verdict_text", nome_esito(x.esito)},
        {"uncertain", x.incerto},
        {"why", x.perche.empty() ? json(nullptr) : json(x.perche)},
    });
  }
  j["notes"] = c.note;
  return j;
}

// Compiles without looking at the output folder or writing anything. The report goes to `errori`,
// then either the JSON (the build's object with a "timetable" key) or the table on `uscita`. The
// status is the build's.
int comando_timetable(piattaforma& sistema, const richiesta_orario& q, bool mostra_riga, std::ostream& uscita,
                      std::ostream& errori) {
  compilazione c;
  rapporto_build r = compila_richiesta(sistema, q.build, c);
  const std::string titolo = r.nome + ", treno " + r.numero + ": l'orario e la corsa più veloce";
  // The timetable is checked only on a build without errors.
  if (r.stato != uscita_uso_errato && !c.orario) r.righe.push_back("orario non controllato: la costruzione ha un errore");
  scrivi_rapporto(r, mostra_riga && !q.json, errori);
  // Bad use prints nothing on `uscita`, not even JSON.
  if (r.stato == uscita_uso_errato) return r.stato;
  if (q.json) {
    json j = json_rapporto(r);
    j["timetable"] = c.orario ? json_orario(*c.orario) : json(nullptr);
    uscita << j.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
  } else if (c.orario) {
    // Text output without a timetable prints nothing on `uscita`; the reason is already on
    // `errori`.
    uscita << tabella_orario(*c.orario, titolo);
  }
  return r.stato;
}

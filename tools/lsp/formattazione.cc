#include "formattazione.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "model/testo_autore.h"
#include "model/windows1252.h"
#include "reader/chiavi_note.h"

namespace {

bool spazio(char c) { return c == ' ' || c == '\t'; }

std::string_view senza_spazi(std::string_view s) {
  while (!s.empty() && spazio(s.front())) s.remove_prefix(1);
  while (!s.empty() && spazio(s.back())) s.remove_suffix(1);
  return s;
}

// The characters of `s` (a byte that is not UTF-8 counts as one).
size_t larghezza(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) {
    const size_t l = lunghezza_utf8(s, i);
    i += l == 0 ? 1 : l;
  }
  return n;
}

// Whole numbers and decimals, one or more separated by blanks.
bool numerico(std::string_view s) {
  if (s.empty()) return false;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '+' || s[i] == '-') ++i;
    const size_t cifre = i;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) ++i;
    if (i == cifre) return false;
    while (i < s.size() && spazio(s[i])) ++i;
  }
  return true;
}

struct riga_testo {
  std::string_view contenuto;  // without its line end
  std::string_view fine;       // its line end, empty for a last line without one
  // The fields between commas, as written without the blanks around them;
  // none for a line left as it is.
  std::optional<std::vector<std::string_view>> campi;
};

// The fields of a line split at its commas, or none when moving the blanks
// around them could change what is read.
std::optional<std::vector<std::string_view>> dividi(std::string_view riga, bool ultima_senza_fine) {
  std::vector<std::string_view> campi;
  size_t i = 0;
  for (;;) {
    size_t inizio = i;
    while (inizio < riga.size() && spazio(riga[inizio])) ++inizio;
    size_t j = inizio;
    if (j < riga.size() && riga[j] == '"') {
      const size_t chiusa = riga.find('"', j + 1);
      if (chiusa == riga.npos) {
        // An open quote runs to the line's end, commas and all.
        campi.push_back(senza_spazi(riga.substr(inizio)));
        break;
      }
      j = chiusa + 1;
      while (j < riga.size() && spazio(riga[j])) ++j;
      if (j < riga.size() && riga[j] != ',') return std::nullopt;
    } else {
      while (j < riga.size() && riga[j] != ',') {
        if (riga[j] == '"') return std::nullopt;
        ++j;
      }
    }
    campi.push_back(senza_spazi(riga.substr(inizio, j - inizio)));
    if (j >= riga.size()) break;
    i = j + 1;
    if (i == riga.size()) {
      campi.push_back({});
      break;
    }
  }
  if (campi.size() < 2) return std::nullopt;
  // "x," at the very end of a text reads a field past the end (error 25),
  // "x, " an empty one: the blanks there are not the formatting's to change.
  if (ultima_senza_fine && campi.back().empty()) return std::nullopt;
  return campi;
}

// The lines of `testo`, each with its line end: CR LF, LF or CR.
std::vector<riga_testo> righe(std::string_view testo) {
  std::vector<riga_testo> r;
  for (size_t i = 0; i < testo.size();) {
    size_t j = i;
    while (j < testo.size() && testo[j] != '\r' && testo[j] != '\n') ++j;
    size_t k = j;
    if (k < testo.size()) k += testo[k] == '\r' && k + 1 < testo.size() && testo[k + 1] == '\n' ? 2 : 1;
    r.push_back({testo.substr(i, j - i), testo.substr(j, k - j), std::nullopt});
    i = k;
  }
  return r;
}

std::string allinea(std::string_view s, size_t larghezza_colonna, bool a_destra) {
  const size_t l = larghezza(s);
  const std::string spazi(larghezza_colonna > l ? larghezza_colonna - l : 0, ' ');
  return a_destra ? spazi + std::string(s) : std::string(s) + spazi;
}

// One section's lines, [da, a), aligned in place into `uscita`.
void allinea_sezione(std::vector<riga_testo>& r, size_t da, size_t a, std::vector<std::string>& uscita) {
  // The key column across the section; each value column across the lines of
  // the same key.
  size_t chiave = 0;
  std::map<std::string, std::vector<size_t>> larghezze;
  std::map<std::string, std::vector<bool>> testo;
  for (size_t i = da; i < a; ++i) {
    if (!r[i].campi) continue;
    const auto& c = *r[i].campi;
    chiave = std::max(chiave, larghezza(c[0]));
    const std::string k = minuscole_cp1252(c[0]);
    auto& l = larghezze[k];
    auto& t = testo[k];
    if (l.size() < c.size()) {
      l.resize(c.size(), 0);
      t.resize(c.size(), false);
    }
    for (size_t j = 1; j < c.size(); ++j) {
      l[j] = std::max(l[j], larghezza(c[j]));
      if (!c[j].empty() && !numerico(c[j])) t[j] = true;
    }
  }
  for (size_t i = da; i < a; ++i) {
    if (!r[i].campi) continue;
    const auto& c = *r[i].campi;
    const std::string k = minuscole_cp1252(c[0]);
    std::string s = allinea(std::string(c[0]) + ",", chiave + 1, false);
    for (size_t j = 1; j < c.size(); ++j) {
      s += " " + allinea(c[j], larghezze[k][j], !testo[k][j]);
      if (j + 1 < c.size()) s += ",";
    }
    // No blanks at the end: before a line end an empty last field reads
    // the same without them (a last line without one is not formatted).
    while (!s.empty() && spazio(s.back())) s.pop_back();
    uscita[i] = std::move(s);
  }
}

}  // namespace

std::string formatta(std::string_view testo) {
  std::vector<riga_testo> r = righe(testo);
  for (size_t i = 0; i < r.size(); ++i) r[i].campi = dividi(r[i].contenuto, r[i].fine.empty());
  std::vector<std::string> uscita(r.size());
  for (size_t i = 0; i < r.size(); ++i) uscita[i] = std::string(r[i].contenuto);
  // Sections: each header starts one.
  size_t da = 0;
  for (size_t i = 0; i <= r.size(); ++i) {
    const bool confine = i == r.size() || intestazione(r[i].contenuto.substr(0, r[i].contenuto.find(',')));
    if (!confine) continue;
    allinea_sezione(r, da, i, uscita);
    da = i + 1;
  }
  std::string f;
  f.reserve(testo.size() + testo.size() / 4);
  for (size_t i = 0; i < r.size(); ++i) {
    f += uscita[i];
    f += r[i].fine;
  }
  return f;
}

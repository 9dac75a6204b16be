/*
 * Reads and writes messages framed by headers and a byte count. leggi_messaggio reads header lines
 * up to the first empty line after a header, looks only at Content-Length (name matched without
 * case, value trimmed), then reads exactly that many bytes as the body; scrivi_messaggio writes
 * the same framing. A body longer than corpo_massimo is read past in full, so the next call starts
 * at the following header.
 */
#include "trasporto_lsp.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace {

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string minuscolo(std::string_view s) {
  std::string m(s);
  for (char& c : m) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return m;
}

// Spaces and tabs go from both ends, a CR only from the end.
std::string_view senza_spazi(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

messaggio_letto leggi_messaggio(std::istream& in) {
  messaggio_letto m;
  std::optional<size_t> lunghezza;
  // Once any Content-Length value is bad the message is malformed, even if a later value is good;
  // among good values the last one wins.
  bool lunghezza_sbagliata = false;
  // Set by the first header line, so blank lines before it are skipped rather than ending an empty
  // header block.
  bool intestazioni = false;
  for (std::string riga;;) {
    // The stream ending inside the headers is the end, even after some headers were read.
    if (!std::getline(in, riga)) {
      m.esito = esito_trasporto::fine;
      return m;
    }
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    if (riga.empty()) {
      if (!intestazioni) continue;  // blank lines between messages
      break;
    }
    intestazioni = true;
    const size_t due_punti = riga.find(':');
    // A line without a colon is passed over.
    if (due_punti == riga.npos) continue;
    if (minuscolo(senza_spazi(std::string_view(riga).substr(0, due_punti))) != "content-length") continue;
    const std::string_view valore = senza_spazi(std::string_view(riga).substr(due_punti + 1));
    size_t n = 0;
    auto [fine, ec] = std::from_chars(valore.data(), valore.data() + valore.size(), n);
    // The end check rejects a value with trailing text, such as "10x"; a value too large for
    // size_t fails with result_out_of_range.
    if (ec != std::errc() || fine != valore.data() + valore.size())
      lunghezza_sbagliata = true;
    else
      lunghezza = n;
  }
  if (!lunghezza || lunghezza_sbagliata) {
    m.esito = esito_trasporto::malformato;
    m.motivo = "intestazione Content-Length mancante o non valida";
    return m;
  }
  if (*lunghezza > corpo_massimo) {
    // Passed over in pieces, so the stream stays in step.
    for (size_t resto = *lunghezza; resto > 0 && in;) {
      char buffer[65536];
      const size_t n = std::min(resto, sizeof buffer);
      in.read(buffer, static_cast<std::streamsize>(n));
      resto -= static_cast<size_t>(in.gcount());
    }
    // If the stream runs out while skipping, the outcome is the end rather than a malformed
    // message.
    m.esito = in ? esito_trasporto::malformato : esito_trasporto::fine;
    m.motivo = "messaggio di " + std::to_string(*lunghezza) + " byte, oltre il massimo";
    return m;
  }
  m.corpo.resize(*lunghezza);
  in.read(m.corpo.data(), static_cast<std::streamsize>(*lunghezza));
  // A short body, e.g. Content-Length 5 with 4 bytes left, is the end and keeps no partial body.
  if (static_cast<size_t>(in.gcount()) != *lunghezza) {
    m.esito = esito_trasporto::fine;
    m.corpo.clear();
    return m;
  }
  m.esito = esito_trasporto::messaggio;
  return m;
}

void scrivi_messaggio(std::ostream& out, std::string_view corpo) {
  // The size counts bytes, not characters.
  out << "Content-Length: " << corpo.size() << "\r\n\r\n";
  out.write(corpo.data(), static_cast<std::streamsize>(corpo.size()));
  out.flush();
}

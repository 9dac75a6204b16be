/*
 * Serves the protocol over a pair of streams. Each framed message read from `in` is parsed as JSON
 * and handed to a servitore_lsp, which answers through `invia`. `invia` serializes the reply and
 * writes the whole frame while holding a mutex, so calls that overlap never interleave their
 * bytes. The loop stops at the end of the stream or once the server reports it is finished, and it
 * returns the server's exit status.
 */
#include "comando_lsp.h"

#include <cstdio>
#include <iostream>
#include <mutex>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "disco_lsp.h"
#include "servitore_lsp.h"
#include "trasporto_lsp.h"

int servi_lsp(piattaforma& sistema, std::istream& in, std::ostream& out) {
  std::mutex m;
  const auto invia = [&](const nlohmann::json& j) {
    // Text that is not UTF-8 is never sent as it is.
    const std::string corpo = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard l(m);
    scrivi_messaggio(out, corpo);
  };
  const std::unique_ptr<disco_lsp> disco = disco_di_sistema(sistema);
  servitore_lsp s(sistema, *disco, invia);
  for (;;) {
    messaggio_letto m = leggi_messaggio(in);
    if (m.esito == esito_trasporto::fine) break;
    if (m.esito == esito_trasporto::malformato) {
      s.malformato(m.motivo);
      continue;
    }
    // Parsing with exceptions off turns bad JSON into a discarded value instead of a throw, so one
    // broken message is reported and the loop goes on.
    nlohmann::json j = nlohmann::json::parse(m.corpo, nullptr, false);
    if (j.is_discarded()) {
      s.malformato("il messaggio non è JSON valido");
      continue;
    }
    s.ricevi(j);
    if (s.finito()) break;
  }
  return s.stato_uscita();
}

int comando_lsp(piattaforma& sistema) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  // Unsyncing the C++ streams from C stdio lets std::cin and std::cout buffer on their own.
  std::ios::sync_with_stdio(false);
  return servi_lsp(sistema, std::cin, std::cout);
}

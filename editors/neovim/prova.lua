-- The editor session of CI (.ci/editor): headless Neovim as the client of
-- scenario lsp on the train text of a folder of `scenario new`.
--   SCENARIO   the command, words split by blanks ("wine /x/scenario.exe" too)
--   CARTELLA   the scenario folder
--   CODIFICA   utf-8 or utf-16: the position encoding the client offers
-- A line broken shows its diagnostic at its range (an accented name before
-- it); hovering a key shows its paragraph; a quick fix takes its warning
-- away; formatting leaves a text that builds (the build is compared by the
-- caller). Exits 0, or 1 with what failed on standard error.
local cartella = assert(os.getenv('CARTELLA'))
local codifica = os.getenv('CODIFICA') or 'utf-8'
local cmd = vim.split(assert(os.getenv('SCENARIO')), ' ', { trimempty = true })
table.insert(cmd, 'lsp')
local errori = 0
local attesa = 60000

local function dice(...) io.stderr:write(table.concat({ ... }, ' ') .. '\n') end
local function controlla(vero, cosa, ...)
  if vero then
    dice('ok:', cosa)
  else
    dice('FALLITO:', cosa, ...)
    errori = errori + 1
  end
  return vero
end
local function fine()
  vim.cmd(errori > 0 and 'cquit 1' or 'qall!')
end

vim.cmd('edit ' .. vim.fn.fnameescape(cartella .. '/treno.txt'))
local buf = vim.api.nvim_get_current_buf()
local capacita = vim.lsp.protocol.make_client_capabilities()
capacita.offsetEncoding = codifica == 'utf-8' and { 'utf-8', 'utf-16' } or { 'utf-16' }
local id = vim.lsp.start_client({
  name = 'scenario',
  cmd = cmd,
  root_dir = cartella,
  capabilities = capacita,
  workspace_folders = { { uri = vim.uri_from_fname(cartella), name = 'prova' } },
  on_init = function(client, risultato)
    if risultato.offsetEncoding then client.offset_encoding = risultato.offsetEncoding end
  end,
})
assert(id, 'scenario lsp non parte')
vim.lsp.buf_attach_client(buf, id)
local client = vim.lsp.get_client_by_id(id)
if not controlla(vim.wait(attesa, function() return client.initialized end, 20), 'inizializzato') then fine() end
controlla(client.offset_encoding == codifica, 'codifica delle posizioni ' .. codifica, client.offset_encoding)

local function diagnostiche() return vim.diagnostic.get(buf) end
local function con_codice(codice)
  for _, d in ipairs(diagnostiche()) do
    local lsp = d.user_data and d.user_data.lsp or {}
    if lsp.code == codice then return d end
  end
end
local function riga_con(testo)
  for i, r in ipairs(vim.api.nvim_buf_get_lines(buf, 0, -1, false)) do
    if r:find(testo, 1, true) then return i - 1, r end
  end
end
local function sostituisci(riga, nuova) vim.api.nvim_buf_set_lines(buf, riga, riga + 1, false, { nuova }) end
local function posizione(riga, byte)
  local r = vim.api.nvim_buf_get_lines(buf, riga, riga + 1, false)[1]
  local c = codifica == 'utf-8' and byte or vim.str_utfindex(r, byte)
  return { textDocument = { uri = vim.uri_from_bufnr(buf) }, position = { line = riga, character = c } }
end

-- Built clean first.
vim.wait(attesa, function() return #diagnostiche() == 0 and client.initialized end, 50)
controlla(#diagnostiche() == 0, 'nessuna diagnostica all\'apertura', vim.inspect(diagnostiche()))

-- An accented station name, and a line broken after it: a character that
-- Windows-1252 cannot hold, where the range must land on it.
local n, riga = riga_con('PIEVE ALTA')
local nuova = riga:gsub('PIEVE ALTA', 'PIÈVE ALTA → NORD')
sostituisci(n, nuova)
local rotta
vim.wait(attesa, function() rotta = con_codice('codifica_non_valida'); return rotta ~= nil end, 20)
local freccia = nuova:find('→', 1, true) - 1
if controlla(rotta ~= nil, 'diagnostica della freccia') then
  controlla(rotta.lnum == n and rotta.col == freccia and rotta.end_col == freccia + #'→', 'al suo posto',
    vim.inspect({ rotta.lnum, rotta.col, rotta.end_col }), 'atteso', n, freccia)
end
-- A value broken in two lines: the warning where the values run short.
sostituisci(n, riga)
local s, segnale = riga_con('segnale,    1500')
vim.api.nvim_buf_set_lines(buf, s, s + 1, false, { segnale:sub(1, 20), segnale:sub(21) })
local corta
vim.wait(attesa, function() corta = con_codice('valori_mancanti'); return corta ~= nil end, 20)
if controlla(corta ~= nil, 'riga spezzata: valori_mancanti') then
  controlla(corta.lnum == s and corta.col == 20, 'alla fine della riga', corta.lnum, corta.col)
end
vim.api.nvim_buf_set_lines(buf, s, s + 2, false, { segnale })
controlla(vim.wait(attesa, function() return #diagnostiche() == 0 end, 20), 'riga ricomposta: nessuna diagnostica')

-- Hover on a key.
local k = riga_con('stazione,')
local h = client.request_sync('textDocument/hover', posizione(k, 2), attesa, buf)
local testo = h and h.result and h.result.contents and h.result.contents.value or ''
controlla(testo:find('Una fermata dell\'orario', 1, true) ~= nil, 'passaggio su "stazione"', testo:sub(1, 80))

-- A quick fix.
local m, malscritta = riga_con('segnale,     400')
sostituisci(m, (malscritta:gsub('^segnale', 'segnal')))
local sconosciuta
vim.wait(attesa, function() sconosciuta = con_codice('chiave_sconosciuta'); return sconosciuta ~= nil end, 20)
if controlla(sconosciuta ~= nil, 'chiave scritta male') then
  -- The fixes of the diagnostic's line (the client keeps of the diagnostic
  -- its code and data, not its range).
  local lsp = sconosciuta.user_data.lsp
  local linea = { start = { line = sconosciuta.lnum, character = 0 }, ['end'] = { line = sconosciuta.lnum + 1, character = 0 } }
  local r = client.request_sync('textDocument/codeAction',
    { textDocument = { uri = vim.uri_from_bufnr(buf) }, range = linea, context = { diagnostics = { lsp } } },
    attesa, buf)
  local azioni = r and r.result or {}
  if controlla(#azioni == 1 and azioni[1].title == 'scrivi "segnale"', 'correzione rapida offerta', vim.inspect(azioni)) then
    vim.lsp.util.apply_workspace_edit(azioni[1].edit, client.offset_encoding)
    controlla(vim.wait(attesa, function() return #diagnostiche() == 0 end, 20), 'la correzione toglie l\'avviso',
      vim.inspect(diagnostiche()))
  end
end

-- Formatting, saved: the caller builds it.
local f = client.request_sync('textDocument/formatting',
  { textDocument = { uri = vim.uri_from_bufnr(buf) }, options = { tabSize = 2, insertSpaces = true } }, attesa, buf)
local modifiche = f and f.result or {}
controlla(#modifiche > 0, 'la formattazione cambia righe', #modifiche)
vim.lsp.util.apply_text_edits(modifiche, buf, client.offset_encoding)
vim.cmd('silent write')
controlla(vim.wait(attesa, function() return #diagnostiche() == 0 end, 20), 'formattato: nessuna diagnostica')

vim.lsp.stop_client(id)
vim.wait(10000, function() return vim.lsp.client_is_stopped(id) end, 20)
fine()

-- scenario lsp in Neovim (0.7 or later), without plugins: put this file in
-- ~/.config/nvim/lua/ and `require('scenario')` in init.lua. The two source
-- texts of a scenario folder (linea.txt, treno.txt) and of a package
-- program's folder (NOME_linea.txt, NOME_NUMERO-.txt) get the server; the
-- folder of the text is the folder the server may read.
local M = {}

-- The program: its path if it is not on PATH ({'wine', 'C:/.../scenario.exe'} works too).
M.comando = { 'scenario' }

local function sorgente(nome)
  return nome == 'linea.txt' or nome == 'treno.txt' or nome:match('_linea%.txt$') or nome:match('_.+%-%.txt$')
end

vim.api.nvim_create_autocmd('BufReadPost', {
  pattern = '*.txt',
  callback = function(a)
    local file = vim.api.nvim_buf_get_name(a.buf)
    if not sorgente(vim.fn.fnamemodify(file, ':t')) then return end
    local cartella = vim.fn.fnamemodify(file, ':p:h')
    local cmd = vim.deepcopy(M.comando)
    table.insert(cmd, 'lsp')
    local capacita = vim.lsp.protocol.make_client_capabilities()
    capacita.offsetEncoding = { 'utf-8', 'utf-16' }
    local id = vim.lsp.start_client({
      name = 'scenario',
      cmd = cmd,
      root_dir = cartella,
      capabilities = capacita,
      workspace_folders = { { uri = vim.uri_from_fname(cartella), name = cartella } },
      on_init = function(client, risultato)
        if risultato.offsetEncoding then client.offset_encoding = risultato.offsetEncoding end
      end,
    })
    if id then vim.lsp.buf_attach_client(a.buf, id) end
  end,
})

return M

// The client: starts `scenario lsp` (the path from the setting
// scenario.percorso) for the two source texts, and starts it again when the
// setting changes.
'use strict';

const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function avvia() {
  const percorso = vscode.workspace.getConfiguration('scenario').get('percorso') || 'scenario';
  const servitore = { command: percorso, args: ['lsp'] };
  client = new LanguageClient(
    'scenario',
    'Scenario',
    { run: servitore, debug: servitore },
    {
      documentSelector: [
        { scheme: 'file', language: 'scenario-linea' },
        { scheme: 'file', language: 'scenario-treno' },
      ],
    },
  );
  return client.start();
}

function activate(context) {
  context.subscriptions.push(
    vscode.workspace.onDidChangeConfiguration(async (e) => {
      if (!e.affectsConfiguration('scenario.percorso')) return;
      if (client) await client.stop();
      await avvia();
    }),
  );
  return avvia();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };

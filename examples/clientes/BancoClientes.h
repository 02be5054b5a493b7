// The customer store: an SQLite file reached through Qt SQL. The program creates the schema and
// moves an older file to the current version when it opens it; every change is one transaction,
// so a program stopped in the middle of a save leaves the previous data whole. Values always
// travel as bound parameters.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A fault of the store: the file that could not be opened, read or written, and why.
class EBancoClientes : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TCliente {
  std::int64_t Codigo = 0;  // 0 until the store gives it one
  std::string Nome;
  std::string Cidade;
  std::string UF;  // two-letter code of the federative unit, or empty
  std::string Telefone;
  std::string Email;
  std::string Cadastro;  // registration date as YYYY-MM-DD
  bool Ativo = true;
  bool operator==(const TCliente&) const = default;
};

// The columns a list may be ordered by, in the list's column order.
enum TColunaCliente { ccCodigo, ccNome, ccCidade, ccUF, ccTelefone, ccAtivo };

// Which customers a list shows and in what order: those whose name or city contains Filtro
// (ignoring accents and case), by Coluna, ties by code; names and cities are ordered by
// ChaveDeOrdem.
struct TConsultaClientes {
  std::string Filtro;
  TColunaCliente Coluna = ccNome;
  bool Decrescente = false;
};

// The rows of one query, read on demand: a list of 100,000 customers reads only the rows it shows
// (and those above them). Valid while its store lives; a change to the store is seen by the next
// query, not by an open cursor.
class TCursorClientes {
 public:
  ~TCursorClientes();
  // The number of rows, counted when the cursor was opened.
  int Quantidade() const { return quantidade_; }
  // Row `linha` (0 <= linha < Quantidade()); reads forward to it when it was not read yet.
  const TCliente& Linha(int linha);

 private:
  friend class TBancoClientes;
  struct Leitura;
  TCursorClientes(std::unique_ptr<Leitura> leitura, int quantidade);
  std::unique_ptr<Leitura> leitura_;
  std::vector<TCliente> lidas_;
  int quantidade_;
};

class TBancoClientes {
 public:
  // The schema version this program writes (PRAGMA user_version).
  static constexpr int kVersao = 3;

  // Opens the file, creating it when it does not exist, and brings its schema to kVersao.
  // Throws EBancoClientes naming the file and the system's reason when it cannot be opened, is
  // not a database, or was written by a newer program; a file that is not a database is left
  // as it was.
  static std::unique_ptr<TBancoClientes> Abrir(const std::string& arquivo);
  ~TBancoClientes();
  TBancoClientes(const TBancoClientes&) = delete;
  TBancoClientes& operator=(const TBancoClientes&) = delete;

  const std::string& Arquivo() const { return arquivo_; }

  // Each change is one transaction; on a fault (read-only file, full disk) nothing is changed
  // and EBancoClientes says why. Inserir returns the new customer's code.
  std::int64_t Inserir(const TCliente& cliente);
  void Alterar(const TCliente& cliente);  // the customer with cliente.Codigo
  void Excluir(std::int64_t codigo);

  // Throws EBancoClientes when there is no customer with this code.
  TCliente Ler(std::int64_t codigo);
  int Contar(const TConsultaClientes& consulta = {});
  // The query's rows, read from the file only as far as they are asked for.
  std::unique_ptr<TCursorClientes> Consultar(const TConsultaClientes& consulta);

  // For tests: runs inside every saving transaction, after the change and before the commit.
  std::function<void()> DentroDaGravacao;

 private:
  struct Conexao;
  TBancoClientes(std::string arquivo, std::unique_ptr<Conexao> conexao);
  void Migrar();
  template <class F>
  auto Gravar(const char* oQue, F&& mudanca);

  std::string arquivo_;
  std::unique_ptr<Conexao> conexao_;
};

// The store's file in the user's data folder, which is created when missing. Throws
// EBancoClientes when there is no such folder or it cannot be made.
std::string ArquivoPadraoDeClientes();

// The SQL a list runs for a query, with the filter's pattern bound to both of its parameters
// when there is one: the list and the benchmark's bare query run the very same text.
std::string SqlListaClientes(const TConsultaClientes& consulta);
std::string SqlContaClientes(const TConsultaClientes& consulta);
// The key a name or city is ordered and searched by: its text without accents, its case folded.
std::string ChaveDeOrdem(const std::string& texto);
// The bound pattern of a filter: its key between '%', its wildcards escaped.
std::string PadraoDoFiltro(const std::string& filtro);

// The customer list against Qt SQL alone, on 100,000 customers, offscreen. Each round measures
// the list and a bare QSqlQuery running the same SQL and reading the same rows, one right after
// the other, so both see the same machine state; the figures are the ratios of the medians.
//   example_list_open_100k_vs_bare_query     in the open window, the list's query run and the
//                                            list view's first screen painted
//   example_list_filter_100k_vs_bare_query   one character typed into the search edit until the
//                                            list view has painted the filtered first screen
//   clientes_bench [ROUNDS]
#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BancoClientes.h"
#include "UListaClientes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kClientes = 100000;

// 100,000 customers in one transaction, from fixed lists so every run holds the same data.
void Povoar(const QString& arquivo) {
  TBancoClientes::Abrir(arquivo.toStdString());  // the schema
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "povoar");
    db.setDatabaseName(arquivo);
    db.open();
    const char* nomes[] = {"Ana",      "Bruno",  "Carla",  "Davi", "Elisa",  "Fábio",
                           "Gabriela", "Heitor", "Iara",   "João", "Karina", "Luís",
                           "Marta",    "Nuno",   "Otávio", "Paula"};
    const char* sobrenomes[] = {"Silva",   "Souza",   "Costa",    "Oliveira", "Pereira", "Lima",
                                "Gomes",   "Ribeiro", "Almeida",  "Carvalho", "Araújo",  "Rocha",
                                "D'Ávila", "Barbosa", "Teixeira", "Moura"};
    const char* cidades[] = {"Natal",  "Recife", "Olinda",  "São Paulo", "Curitiba",
                             "Manaus", "Belém",  "Goiânia", "Salvador",  "Fortaleza",
                             "Palmas", "Maceió", "Aracaju", "Cuiabá",    "Teresina"};
    const char* ufs[] = {"RN", "PE", "PE", "SP", "PR", "AM", "PA", "GO",
                         "BA", "CE", "TO", "AL", "SE", "MT", "PI"};
    db.transaction();
    QSqlQuery q(db);
    q.prepare(
        "INSERT INTO clientes (nome, cidade, uf, telefone, email, cadastro, ativo, nome_chave,"
        " cidade_chave) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    unsigned semente = 12345;
    const auto sorteio = [&](unsigned n) {
      semente = semente * 1103515245u + 12345u;
      return (semente >> 8) % n;
    };
    for (int i = 0; i < kClientes; ++i) {
      const unsigned c = sorteio(15);
      const std::string nome = std::string(nomes[sorteio(16)]) + " " + sobrenomes[sorteio(16)] +
                               " " + sobrenomes[sorteio(16)];
      q.addBindValue(QString::fromStdString(nome));
      q.addBindValue(QString::fromUtf8(cidades[c]));
      q.addBindValue(QString::fromUtf8(ufs[c]));
      q.addBindValue(QString("(84) 9%1").arg(10000000 + i));
      q.addBindValue(QString("cliente%1@exemplo.com.br").arg(i));
      q.addBindValue("2024-01-02");
      q.addBindValue(int(sorteio(10) != 0));
      q.addBindValue(QString::fromStdString(ChaveDeOrdem(nome)));
      q.addBindValue(QString::fromStdString(ChaveDeOrdem(cidades[c])));
      q.exec();
    }
    db.commit();
    q = QSqlQuery();
    db.close();
  }
  QSqlDatabase::removeDatabase("povoar");
}

// What a bare Qt program does for the same screen: count, then run the query and read `linhas`
// rows of it.
void ConsultaNua(QSqlDatabase& db, const TConsultaClientes& consulta, int linhas) {
  const QString padrao = QString::fromStdString(PadraoDoFiltro(consulta.Filtro));
  QSqlQuery conta(db);
  conta.setForwardOnly(true);
  conta.prepare(QString::fromStdString(SqlContaClientes(consulta)));
  if (!consulta.Filtro.empty()) {
    conta.addBindValue(padrao);
    conta.addBindValue(padrao);
  }
  conta.exec();
  conta.next();
  volatile int total = conta.value(0).toInt();
  (void)total;
  QSqlQuery q(db);
  q.setForwardOnly(true);
  q.prepare(QString::fromStdString(SqlListaClientes(consulta)));
  if (!consulta.Filtro.empty()) {
    q.addBindValue(padrao);
    q.addBindValue(padrao);
  }
  q.exec();
  std::string lido;
  for (int i = 0; i < linhas && q.next(); ++i)
    for (int c = 0; c < 8; ++c) lido += q.value(c).toString().toStdString();
  volatile std::size_t tamanho = lido.size();
  (void)tamanho;
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Medir(const std::function<void()>& f) {
  const auto inicio = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - inicio).count();
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const int rodadas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath("clientes.db");
  Povoar(arquivo);
  auto banco = TBancoClientes::Abrir(arquivo.toStdString());
  QSqlDatabase nua = QSqlDatabase::addDatabase("QSQLITE", "nua");
  nua.setDatabaseName(arquivo);
  nua.open();

  std::vector<double> abrir, abrirNua, filtrar, filtrarNua;
  // The rows the list asks for to paint its first screen, which the bare query reads too. The
  // first round learns them; every round shows the same rows.
  int linhasAbrir = 0, linhasFiltrar = 0;
  for (int rodada = 0; rodada < rodadas; ++rodada) {
    // Which of the two runs first alternates, so neither gains from the caches the other warmed
    // (the file's pages, SQLite's code); the first round runs the list first to learn its rows.
    const bool nuaPrimeiro = rodada % 2 == 1;
    auto lista = MakeForm<TFListaClientes>();
    int linhas = 0;
    const auto preencher = lista->lvClientes->OnData;
    lista->lvClientes->OnData = [&](TObject* s, TListItem* item) {
      linhas = std::max(linhas, item->Index() + 1);
      preencher(s, item);
    };
    // The window is open and painted, its list still empty; what is timed is the list's own
    // work: the query, and the list view painting its first screen.
    lista->Show();
    QApplication::processEvents();
    QWidget* janela = lista->lvClientes->TreeWidget()->viewport();
    const auto abrirNuaUmaVez = [&] {
      abrirNua.push_back(Medir([&] { ConsultaNua(nua, lista->Consulta(), linhasAbrir); }));
    };
    if (nuaPrimeiro) abrirNuaUmaVez();
    abrir.push_back(Medir([&] {
      lista->DefinirBanco(*banco);
      janela->repaint();
    }));
    linhasAbrir = linhas;
    if (!nuaPrimeiro) abrirNuaUmaVez();

    // One keystroke: "Silv" becomes "Silva".
    lista->edtPesquisa->SetText("Silv");
    janela->repaint();
    TConsultaClientes filtrada = lista->Consulta();
    filtrada.Filtro = "Silva";
    const auto filtrarNuaUmaVez = [&] {
      filtrarNua.push_back(Medir([&] { ConsultaNua(nua, filtrada, linhasFiltrar); }));
    };
    if (nuaPrimeiro) filtrarNuaUmaVez();
    linhas = 0;
    filtrar.push_back(Medir([&] {
      lista->edtPesquisa->SetText("Silva");
      janela->repaint();
    }));
    linhasFiltrar = linhas;
    if (!nuaPrimeiro) filtrarNuaUmaVez();
    if (rodada == 0)
      std::printf("first screen: %d rows on opening, %d filtered (of %d)\n", linhasAbrir,
                  linhasFiltrar, banco->Contar(lista->Consulta()));
  }
  std::printf(
      "list open %.2f ms, bare query %.2f ms; filter %.2f ms, bare query %.2f ms (medians of %d)\n",
      Mediana(abrir), Mediana(abrirNua), Mediana(filtrar), Mediana(filtrarNua), rodadas);
  std::printf("example_list_open_100k_vs_bare_query: %.2f\n", Mediana(abrir) / Mediana(abrirNua));
  std::printf("example_list_filter_100k_vs_bare_query: %.2f\n",
              Mediana(filtrar) / Mediana(filtrarNua));
  return 0;
}

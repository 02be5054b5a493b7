#include "forms/Gradiente.h"

namespace {

// One colour component's walk from start to end: the start value, the distance and the step
// sign. The sign is -1 when the components are equal; the distance is then 0, so it does not
// matter.
struct Componente {
  std::uint8_t inicio;
  std::uint8_t distancia;
  std::int8_t passo;

  Componente(std::uint8_t s, std::uint8_t e)
      : inicio(s), distancia(std::uint8_t(e > s ? e - s : s - e)), passo(e > s ? 1 : -1) {}

  // The value at band i, kept to its low 8 bits.
  std::uint8_t Na(int i) const { return std::uint8_t(inicio + passo * MulDiv(i, distancia, 255)); }
};

}  // namespace

std::optional<TBandasGradiente> CalcularBandas(int Largura, int Altura, TColor CorInicial,
                                               TColor CorFinal, TDirecaoGradiente Direcao) {
  const TColor s = ColorToRGB(CorInicial);
  const TColor e = ColorToRGB(CorFinal);
  const Componente vermelho(GetRValue(s), GetRValue(e));
  const Componente verde(GetGValue(s), GetGValue(e));
  const Componente azul(GetBValue(s), GetBValue(e));

  // The direction arrives as a byte and may hold any value.
  if (Direcao != dgCimaParaBaixo && Direcao != dgEsquerdaParaDireita) return std::nullopt;
  const bool vertical = Direcao == dgCimaParaBaixo;
  const int extensao = vertical ? Altura : Largura;

  // Built in place: the 256 bands are 5 KB, not worth a copy on the start-up path.
  std::optional<TBandasGradiente> resultado(std::in_place);
  TBandasGradiente& bandas = *resultado;
  for (int i = 0; i < NumeroDeBandas; ++i) {
    const int inicio = MulDiv(i, extensao, NumeroDeBandas);
    const int fim = MulDiv(i + 1, extensao, NumeroDeBandas);
    bandas[i].Retangulo = vertical ? Rect(0, inicio, Largura, fim) : Rect(inicio, 0, fim, Altura);
    bandas[i].Cor = RGB(vermelho.Na(i), verde.Na(i), azul.Na(i));
  }
  return resultado;
}

void DesenharGradiente(TCanvas& Canvas, int Largura, int Altura, TColor CorInicial, TColor CorFinal,
                       TDirecaoGradiente Direcao) {
  const std::optional<TBandasGradiente> bandas =
      CalcularBandas(Largura, Altura, CorInicial, CorFinal, Direcao);
  Canvas.Pen().SetStyle(psSolid);
  Canvas.Pen().SetMode(pmCopy);
  if (!bandas) return;
  Canvas.SetCopyMode(SRCPAINT);
  for (const TBandaGradiente& banda : *bandas) {
    Canvas.Brush().SetColor(banda.Cor);
    Canvas.FillRect(banda.Retangulo);
  }
}

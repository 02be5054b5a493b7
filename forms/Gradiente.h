// The header gradient of the standard forms: 256 solid bands from one colour to another, painted
// from the canvas origin. Internal to the forms layer; the standard form's header painter is its
// only caller.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/graphics/Canvas.h"

enum TDirecaoGradiente : std::uint8_t { dgCimaParaBaixo = 0, dgEsquerdaParaDireita = 1 };

constexpr int NumeroDeBandas = 256;

struct TBandaGradiente {
  TRect Retangulo;  // right and bottom exclusive; empty when the band covers no row or column
  TColor Cor;       // 0x00BBGGRR
  bool operator==(const TBandaGradiente&) const = default;
};
using TBandasGradiente = std::array<TBandaGradiente, NumeroDeBandas>;

// The bands of a gradient over Largura x Altura pixels, in painting order: band 0 has CorInicial
// and lies at the top (or left), band 255 has CorFinal and lies at the bottom (or right). The
// bands tile the area without gaps or overlaps; where the area is shorter than 256 pixels many
// are empty. System colours resolve through ColorToRGB. No bands for an unknown direction.
std::optional<TBandasGradiente> CalcularBandas(int Largura, int Altura, TColor CorInicial,
                                               TColor CorFinal, TDirecaoGradiente Direcao);

// Paints the bands of CalcularBandas on Canvas with 256 FillRect calls, empty bands included.
// Leaves the pen solid in copy mode, the copy mode SRCPAINT and the brush colour at the resolved
// CorFinal. With an unknown direction it only sets the pen and paints nothing.
void DesenharGradiente(TCanvas& Canvas, int Largura, int Altura, TColor CorInicial, TColor CorFinal,
                       TDirecaoGradiente Direcao);

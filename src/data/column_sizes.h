// Widths (GBK bytes) of the text columns that several tables share, so copies between them always fit.
#pragma once

constexpr int kContractNumberSize = 20;
constexpr int kItemCodeSize = 20;
constexpr int kItemNameSize = 40;
constexpr int kItemSizeTextSize = 40;
constexpr int kUnitSize = 10;
constexpr int kRemarkSize = 60;
constexpr int kLineKindSize = 8; // kind as text or a row label: "-1", "-100", "结转"
constexpr int kDocumentNumberSize = 30;

#pragma once

#include <QString>

// Constants of form 227 and its files. Every module reads them from here.
namespace zorbis::constants {

inline constexpr int kFormId = 227;
inline const QString kMainCaption = QStringLiteral("Форма № ZORBIS за 2018 год");
inline const QString kProgramTitle = QStringLiteral("ZORBIS (за 2018 год)");
inline const QString kCodeTemplate = QStringLiteral("2222227_2018_P");
inline const QString kVersionTemplate = QStringLiteral("1.0");
inline const QString kYearTag = QStringLiteral("za2018");
inline const QString kBranchFileName = QStringLiteral("vazovidav");
inline const QString kArchivePassword = QStringLiteral("tekvalsu,mornipedq583");
inline const QString kDecimalSeparator = QStringLiteral(",");

// A branch copy's own organisation.
inline constexpr int kBranchOwnId = 999000;
inline constexpr int kBranchOwnParentId = 0;

// T_TYPE_DB.TYPE_DB of a branch copy; any other value is a head copy.
inline constexpr int kBranchCopyType = 1;

inline constexpr int kFirstSection = 1;
inline constexpr int kLastSection = 18;
inline constexpr int kBuildingsSection = 2;

} // namespace zorbis::constants

#pragma once

#include "model/SettingCodes.h"

#include <QString>
#include <QtGlobal>

// The program's settings: process-wide variables that hold their initial
// values from the start of the process until the settings file replaces them.

extern QString RecentWorkDirectory;
extern QString RecentWorkDirectoryForSheets;
extern bool MetalSampleByProfile;
extern TRoundingType RoundingType;
extern bool ConsiderMetizInMark;
extern double ExpenseRatio;
extern double Scale;
extern double HeightMainStamp;
extern TLanguage Language;
extern TSheetFormat SheetFormat;
extern bool EnableEmptyRows;
extern bool EnableItalicFont;
extern bool TopOfAllWindows;
extern bool Transparensy;
extern bool WANMode;
extern bool RememberPass;
extern QString Login;
extern QString Pass;
extern bool UseProxy;
extern TProxyType ProxyType;
extern QString ProxyHost;
extern int ProxyPort;
extern bool ProxyUseAuth;
extern QString ProxyUser;
extern int MainWindowInfo;

// Kept in memory only: empty at every start.
extern QString ProxyPassword;

// Fixed settings of the drawing service's operator. They come from the
// deployment file "Service.ini" of the program's Data folder; secrets and the
// service's key have no built-in value.
extern QString InternetServiceHost;
extern quint16 InternetServicePort;
extern QString LocalServiceHost;
extern quint16 LocalServicePort;
extern QString LocalServiceLogin;
extern QString LocalServicePassword;
extern QString ServicePublicKey;
extern QString UpdateSharePath;
extern QString InternetContactAddress;
extern QString LocalContactAddress;
extern QString ManualAddress;
extern QString FeedbackAddress;
extern QString SiteAddress;

// Puts every setting back to its initial value.
void ResetSettings();

// Reads the fixed settings from section [Service] of the given file; keys are
// the variables' names. Absent keys and ports that are no port keep their value.
void LoadServiceSettings(const QString &iniPath);

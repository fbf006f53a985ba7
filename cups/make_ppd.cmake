# The defaults are the program's start-up defaults, so that a job without
# options prints as verstak-print without a settings file does.
# Writes the PPD of the print service's queue: cmake -DOUTPUT=FILE -P make_ppd.cmake
# Every option of the program's settings is a PPD option whose choices are
# the values verstak-print takes, so that the filter reads them alike.

set(ppd [=[*PPD-Adobe: "4.3"
*% 9-pin Epson FX dot-matrix printers, printed with the Verstak fonts and composer.
*% The filter (verstak-cups-filter) takes text/plain jobs only.
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VERSTAK.PPD"
*Manufacturer: "Epson"
*Product: "(Epson FX)"
*ModelName: "9-pin Epson FX with Verstak fonts"
*ShortNickName: "9-pin Epson FX (Verstak fonts)"
*NickName: "9-pin Epson FX (Verstak fonts)"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsModelNumber: 0
*cupsManualCopies: True
*cupsFilter: "text/plain 0 verstak-cups-filter"

*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: FanFoldGerman
*PageSize FanFoldGerman/Continuous paper 8.5 x 12 in: ""
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: FanFoldGerman
*PageRegion FanFoldGerman/Continuous paper 8.5 x 12 in: ""
*CloseUI: *PageRegion
*DefaultImageableArea: FanFoldGerman
*ImageableArea FanFoldGerman/Continuous paper 8.5 x 12 in: "18 18 594 846"
*DefaultPaperDimension: FanFoldGerman
*PaperDimension FanFoldGerman/Continuous paper 8.5 x 12 in: "612 864"
*DefaultResolution: 240x216dpi

*OpenUI *VerstakFont/Font: PickOne
*OrderDependency: 20 AnySetup *VerstakFont
*DefaultVerstakFont: fast
*VerstakFont none/The printer's own characters: ""
*VerstakFont fast/Fast: ""
*VerstakFont beautiful/Beautiful: ""
*VerstakFont typewriter/Typewriter: ""
*VerstakFont handwritten/Handwritten: ""
*CloseUI: *VerstakFont

*OpenUI *VerstakSize/Characters per inch: PickOne
*OrderDependency: 20 AnySetup *VerstakSize
*DefaultVerstakSize: 10
*VerstakSize 10/10 (standard): ""
*VerstakSize 12/12 (dense): ""
*VerstakSize 17/17 (small): ""
*VerstakSize 5/5 (large): ""
*CloseUI: *VerstakSize

*OpenUI *VerstakStrike/Strike: PickOne
*OrderDependency: 20 AnySetup *VerstakStrike
*DefaultVerstakStrike: single
*VerstakStrike single/Single: ""
*VerstakStrike double/Double: ""
*CloseUI: *VerstakStrike
]=])

string(APPEND ppd "\n*OpenUI *VerstakInterval/Line interval: PickOne\n"
                  "*OrderDependency: 20 AnySetup *VerstakInterval\n"
                  "*DefaultVerstakInterval: 1.4\n")
foreach(whole 1 2 3)
  foreach(tenth 0 1 2 3 4 5 6 7 8 9)
    if(whole EQUAL 3 AND tenth GREATER 0)
      break()
    endif()
    string(APPEND ppd "*VerstakInterval ${whole}.${tenth}/${whole}.${tenth}: \"\"\n")
  endforeach()
endforeach()
string(APPEND ppd "*CloseUI: *VerstakInterval\n")

string(APPEND ppd "\n*OpenUI *VerstakLines/Lines per sheet: PickOne\n"
                  "*OrderDependency: 20 AnySetup *VerstakLines\n"
                  "*DefaultVerstakLines: 63\n")
foreach(lines RANGE 5 250)
  string(APPEND ppd "*VerstakLines ${lines}/${lines}: \"\"\n")
endforeach()
string(APPEND ppd "*CloseUI: *VerstakLines\n")

string(APPEND ppd "\n*OpenUI *VerstakMargin/Left margin (characters): PickOne\n"
                  "*OrderDependency: 20 AnySetup *VerstakMargin\n"
                  "*DefaultVerstakMargin: 0\n")
foreach(margin RANGE 0 199)
  string(APPEND ppd "*VerstakMargin ${margin}/${margin}: \"\"\n")
endforeach()
string(APPEND ppd "*CloseUI: *VerstakMargin\n")

# Page numbers: none, or from a first number; any first number up to 32000
# as a custom value ("-o VerstakNumbers=Custom.250").
string(APPEND ppd "\n*OpenUI *VerstakNumbers/Page numbers: PickOne\n"
                  "*OrderDependency: 20 AnySetup *VerstakNumbers\n"
                  "*DefaultVerstakNumbers: none\n"
                  "*VerstakNumbers none/None: \"\"\n")
foreach(first RANGE 1 100)
  string(APPEND ppd "*VerstakNumbers ${first}/From ${first}: \"\"\n")
endforeach()
string(APPEND ppd "*CloseUI: *VerstakNumbers\n"
                  "*CustomVerstakNumbers True/From: \"\"\n"
                  "*ParamCustomVerstakNumbers First/First number: 1 int 1 32000\n")

string(APPEND ppd [=[
*OpenUI *VerstakPrinter/Printer type: PickOne
*OrderDependency: 20 AnySetup *VerstakPrinter
*DefaultVerstakPrinter: graphic
*VerstakPrinter epson/Epson FX (the fast font downloaded): ""
*VerstakPrinter graphic/Graphics only: ""
*CloseUI: *VerstakPrinter

*OpenUI *VerstakCommands/Embedded commands: PickOne
*OrderDependency: 20 AnySetup *VerstakCommands
*DefaultVerstakCommands: off
*VerstakCommands off/Off (the text printed as it is): ""
*VerstakCommands on/On (a backslash and a letter change the font): ""
*CloseUI: *VerstakCommands
]=])

file(WRITE ${OUTPUT} "${ppd}")

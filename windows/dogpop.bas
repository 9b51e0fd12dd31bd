Attribute VB_Name = "dogpop"
' dogpop for spreadsheet macros. The macros to run (Alt+F8):
'
'   FitSurveySheet   fits every zone of the active sheet
'   FitSelectedRows  fits the zones of the rows selected on it
'
' The sheet is laid out like a survey file (examples\survey_template.csv
' opened in Excel is one): a header row naming the columns (zone,
' marked_confined, ..., k1, m1 .. k5, m5, and the optional fix_CUM ..
' columns of a zone's own settings), one row per zone below it. Each zone is
' fitted as `dogpop fit` fits the same file, by dogpop_analysis.dll: its
' checks, starts, bounds, standard errors, profile intervals, coverage
' against the target and verdict, so the numbers are the command's to the
' last digit it prints; there are no starts or bounds to type. The results
' go to a sheet of their own, "<sheet> results": one row per zone with each
' quantity's estimate, standard error and interval, the verdict and the
' dogs still to vaccinate, each number shown to the digits the command
' prints; a sheet the fit refuses gets the reasons, each naming the row and
' the column by its letter and header, as the command does.
'
' Import this file in the VBA editor (File > Import File...). Put
' dogpop_analysis.dll and dogpop.dll beside the workbook: those of
' dogpop-...-win64.zip for 64-bit Office, of dogpop-...-win32.zip for 32-bit
' Office (File > Account > About tells which). LoadDogpop loads both from
' the workbook's folder; after that the Declare lines below find them by
' name.
'
' How the module calls dogpop_analysis.dll (dogpop_spreadsheet.h): its
' routines are __stdcall on 32-bit Windows, what Declare calls; every
' argument goes ByVal but the one Double written back; the fit's handle is a
' LongPtr (Long before Office 2010); texts go as UTF-16, StrPtr(s) with
' Len(s), never as ByVal String, which VBA would convert to the Windows
' code page and so lose every character outside it.
'
' The five routines of dogpop.dll are declared too, for programs of your
' own: every argument goes by address (ByRef), scalars included; an array
' goes as its first element, e.g. XC(1). Integers are 4-byte (Long), reals
' 8-byte (Double). Their declarations are the same for 32- and 64-bit
' Office: #If VBA7 only adds PtrSafe, which Office 2010 and later require
' and Office 2007 does not know. A fault dogpop.dll cannot carry on from
' (ISURV above 5, a free variable naming no parameter, counts adding up past
' the largest Long) ends the process, Excel included: check what you pass.
' FUNCT1 and N_E04JYF (through USER) take the shares CUM, CM, UOV and PSEEN
' in percent (30 for 30%), LOGLIK as proportions (0.3 for 30%).
Option Explicit

#If VBA7 Then
Public Declare PtrSafe Function LOGMULTI Lib "dogpop.dll" (ByRef N As Long, ByRef P As Double, _
    ByRef K As Long) As Double
Public Declare PtrSafe Function LOGBIN Lib "dogpop.dll" (ByRef N As Double, ByRef P As Double, _
    ByRef K As Long) As Double
Public Declare PtrSafe Function LOGLIK Lib "dogpop.dll" (ByRef TDOG As Double, _
    ByRef SDOG As Double, ByRef CUM As Double, ByRef CM As Double, ByRef PSEEN As Double, _
    ByRef ISURV As Long, ByRef K As Long, ByRef M As Long, ByRef MARKED_CONFINED As Long, _
    ByRef MARKED_UNCONFINED As Long, ByRef SMC As Long, ByRef SMUCV As Long, _
    ByRef SMUCUV As Long, ByRef SUMC As Long, ByRef SUMUCV As Long, ByRef SUMUCUV As Long, _
    ByRef UOV As Double) As Double
Public Declare PtrSafe Sub FUNCT1 Lib "dogpop.dll" (ByRef N As Long, ByRef XC As Double, _
    ByRef FC As Double, ByRef IUSER As Long, ByRef USER As Double)
Public Declare PtrSafe Sub N_E04JYF Lib "dogpop.dll" (ByRef N As Long, ByRef IBOUND As Long, _
    ByRef BL As Double, ByRef BU As Double, ByRef XC As Double, ByRef F As Double, _
    ByRef IW As Long, ByRef LIW As Long, ByRef W As Double, ByRef LW As Long, _
    ByRef IUSER As Long, ByRef USER As Double, ByRef IFAIL As Long)
Public Declare PtrSafe Function dogpop_sheet_interface_version Lib "dogpop_analysis.dll" () As Long
Public Declare PtrSafe Function dogpop_sheet_fit Lib "dogpop_analysis.dll" ( _
    ByVal text As LongPtr, ByVal length As Long, ByVal name As LongPtr, _
    ByVal name_length As Long, ByVal flags As Long, ByVal coverage_target As Double, _
    ByVal level As Double) As LongPtr
Public Declare PtrSafe Sub dogpop_sheet_free Lib "dogpop_analysis.dll" (ByVal sheet As LongPtr)
Public Declare PtrSafe Function dogpop_sheet_problem_count Lib "dogpop_analysis.dll" ( _
    ByVal sheet As LongPtr) As Long
Public Declare PtrSafe Function dogpop_sheet_problem Lib "dogpop_analysis.dll" ( _
    ByVal sheet As LongPtr, ByVal index As Long, ByVal buffer As LongPtr, ByVal capacity As Long) _
    As Long
Public Declare PtrSafe Function dogpop_sheet_notes Lib "dogpop_analysis.dll" ( _
    ByVal sheet As LongPtr, ByVal buffer As LongPtr, ByVal capacity As Long) As Long
Public Declare PtrSafe Function dogpop_sheet_zone_count Lib "dogpop_analysis.dll" ( _
    ByVal sheet As LongPtr) As Long
Public Declare PtrSafe Function dogpop_sheet_zone_line Lib "dogpop_analysis.dll" ( _
    ByVal sheet As LongPtr, ByVal zone As Long) As Long
Public Declare PtrSafe Function dogpop_sheet_zone_text Lib "dogpop_analysis.dll" ( _
    ByVal sheet As LongPtr, ByVal zone As Long, ByVal text As Long, ByVal buffer As LongPtr, _
    ByVal capacity As Long) As Long
Public Declare PtrSafe Function dogpop_sheet_value Lib "dogpop_analysis.dll" ( _
    ByVal sheet As LongPtr, ByVal zone As Long, ByVal quantity As Long, ByVal part As Long, _
    ByRef value As Double) As Long
Public Declare PtrSafe Function dogpop_sheet_quantity_decimals Lib "dogpop_analysis.dll" ( _
    ByVal quantity As Long) As Long
Public Declare PtrSafe Function dogpop_sheet_quantity_text Lib "dogpop_analysis.dll" ( _
    ByVal quantity As Long, ByVal text As Long, ByVal buffer As LongPtr, ByVal capacity As Long) _
    As Long
Private Declare PtrSafe Function LoadLibraryW Lib "kernel32" (ByVal lpLibFileName As LongPtr) _
    As LongPtr
#Else
Public Declare Function LOGMULTI Lib "dogpop.dll" (ByRef N As Long, ByRef P As Double, _
    ByRef K As Long) As Double
Public Declare Function LOGBIN Lib "dogpop.dll" (ByRef N As Double, ByRef P As Double, _
    ByRef K As Long) As Double
Public Declare Function LOGLIK Lib "dogpop.dll" (ByRef TDOG As Double, _
    ByRef SDOG As Double, ByRef CUM As Double, ByRef CM As Double, ByRef PSEEN As Double, _
    ByRef ISURV As Long, ByRef K As Long, ByRef M As Long, ByRef MARKED_CONFINED As Long, _
    ByRef MARKED_UNCONFINED As Long, ByRef SMC As Long, ByRef SMUCV As Long, _
    ByRef SMUCUV As Long, ByRef SUMC As Long, ByRef SUMUCV As Long, ByRef SUMUCUV As Long, _
    ByRef UOV As Double) As Double
Public Declare Sub FUNCT1 Lib "dogpop.dll" (ByRef N As Long, ByRef XC As Double, _
    ByRef FC As Double, ByRef IUSER As Long, ByRef USER As Double)
Public Declare Sub N_E04JYF Lib "dogpop.dll" (ByRef N As Long, ByRef IBOUND As Long, _
    ByRef BL As Double, ByRef BU As Double, ByRef XC As Double, ByRef F As Double, _
    ByRef IW As Long, ByRef LIW As Long, ByRef W As Double, ByRef LW As Long, _
    ByRef IUSER As Long, ByRef USER As Double, ByRef IFAIL As Long)
Public Declare Function dogpop_sheet_interface_version Lib "dogpop_analysis.dll" () As Long
Public Declare Function dogpop_sheet_fit Lib "dogpop_analysis.dll" (ByVal text As Long, _
    ByVal length As Long, ByVal name As Long, ByVal name_length As Long, ByVal flags As Long, _
    ByVal coverage_target As Double, ByVal level As Double) As Long
Public Declare Sub dogpop_sheet_free Lib "dogpop_analysis.dll" (ByVal sheet As Long)
Public Declare Function dogpop_sheet_problem_count Lib "dogpop_analysis.dll" (ByVal sheet As Long) _
    As Long
Public Declare Function dogpop_sheet_problem Lib "dogpop_analysis.dll" (ByVal sheet As Long, _
    ByVal index As Long, ByVal buffer As Long, ByVal capacity As Long) As Long
Public Declare Function dogpop_sheet_notes Lib "dogpop_analysis.dll" (ByVal sheet As Long, _
    ByVal buffer As Long, ByVal capacity As Long) As Long
Public Declare Function dogpop_sheet_zone_count Lib "dogpop_analysis.dll" (ByVal sheet As Long) _
    As Long
Public Declare Function dogpop_sheet_zone_line Lib "dogpop_analysis.dll" (ByVal sheet As Long, _
    ByVal zone As Long) As Long
Public Declare Function dogpop_sheet_zone_text Lib "dogpop_analysis.dll" (ByVal sheet As Long, _
    ByVal zone As Long, ByVal text As Long, ByVal buffer As Long, ByVal capacity As Long) As Long
Public Declare Function dogpop_sheet_value Lib "dogpop_analysis.dll" (ByVal sheet As Long, _
    ByVal zone As Long, ByVal quantity As Long, ByVal part As Long, ByRef value As Double) As Long
Public Declare Function dogpop_sheet_quantity_decimals Lib "dogpop_analysis.dll" ( _
    ByVal quantity As Long) As Long
Public Declare Function dogpop_sheet_quantity_text Lib "dogpop_analysis.dll" ( _
    ByVal quantity As Long, ByVal text As Long, ByVal buffer As Long, ByVal capacity As Long) _
    As Long
Private Declare Function LoadLibraryW Lib "kernel32" (ByVal lpLibFileName As Long) As Long
#End If

#If Win64 Then
Private Const DLLS_WANTED As String = "the 64-bit DLLs (dogpop-...-win64.zip)"
#Else
Private Const DLLS_WANTED As String = "the 32-bit DLLs (dogpop-...-win32.zip)"
#End If

' The constants of dogpop_spreadsheet.h under its names (vba_declares.py
' holds them to it): the interface this module is written for, which the
' DLL must say too; the quantities of a zone (TDOG .. PSEEN, then total
' dogs .. dogs still to vaccinate); the parts of each; the texts.
Private Const DOGPOP_SHEET_INTERFACE_VERSION As Long = 1
Private Const DOGPOP_SHEET_QUANTITY_COUNT As Long = 11
Private Const DOGPOP_PARAMETER_COUNT As Long = 6
Private Const DOGPOP_SHEET_ESTIMATE As Long = 0
Private Const DOGPOP_SHEET_SE As Long = 1
Private Const DOGPOP_SHEET_LOWER As Long = 2
Private Const DOGPOP_SHEET_UPPER As Long = 3
Private Const DOGPOP_SHEET_NAME As Long = 0
Private Const DOGPOP_SHEET_UNIT As Long = 2
Private Const DOGPOP_SHEET_ZONE_NAME As Long = 0
Private Const DOGPOP_SHEET_VERDICT As Long = 1
Private Const DOGPOP_SHEET_STATUS As Long = 2
Private Const DOGPOP_SHEET_WARNINGS As Long = 3
Private Const DOGPOP_SHEET_OWN_SETTINGS As Long = 4
' A first guess at a text's length; a longer one is asked for again.
Private Const FIRST_BUFFER As Long = 256
' The most reasons for a refusal a message box shows; the results sheet
' lists them all.
Private Const REASONS_SHOWN As Long = 10

' The folder the DLLs were loaded from, once they are.
Private loadedFrom As String

' Loads dogpop.dll and dogpop_analysis.dll from FOLDER: by default the
' workbook's folder, or, for a workbook not saved yet (which has no
' folder), one the user picks. dogpop.dll first, which the other needs.
' Once they are loaded, the Declare lines above find them by name.
Public Function LoadDogpop(Optional ByVal folder As String = "") As Boolean
    If loadedFrom <> "" And folder = "" Then
        LoadDogpop = True
        Exit Function
    End If
    If folder = "" Then folder = ThisWorkbook.Path
    If folder = "" Then folder = AskForFolder()
    If folder = "" Then
        MsgBox "Save the workbook beside dogpop.dll and dogpop_analysis.dll, or pick the " & _
            "folder that holds them.", vbExclamation, "dogpop"
        Exit Function
    End If
    Dim dll As Variant, path As String
    For Each dll In Array("dogpop.dll", "dogpop_analysis.dll")
        path = folder & "\" & dll
        If LoadLibraryW(StrPtr(path)) = 0 Then
            MsgBox "Cannot load " & path & "." & vbCrLf & "This Office needs " & DLLS_WANTED & _
                ".", vbExclamation, "dogpop"
            Exit Function
        End If
    Next dll
    loadedFrom = folder
    LoadDogpop = True
End Function

' The folder the user picks, "" when cancelled.
Private Function AskForFolder() As String
    Const msoFileDialogFolderPicker As Long = 4
    With Application.FileDialog(msoFileDialogFolderPicker)
        .Title = "The folder that holds dogpop.dll"
        .AllowMultiSelect = False
        If .Show = -1 Then AskForFolder = .SelectedItems(1)
    End With
End Function

' The macro to run from Developer > Macros: fits every zone of the active sheet.
Public Sub FitSurveySheet()
    FitSurvey ActiveSheet, Nothing
End Sub

' The macro to run from Developer > Macros: fits the zones of the rows
' selected on the active sheet (the header row need not be selected).
Public Sub FitSelectedRows()
    If TypeName(Selection) <> "Range" Then
        MsgBox "Select the rows of the zones to fit.", vbExclamation, "dogpop"
        Exit Sub
    End If
    FitSurvey ActiveSheet, Selection
End Sub

' Fits the zones on SHEET, laid out like a survey file with its header row
' as the sheet's first used row: those of the rows PICKED touches, or every
' zone when PICKED is Nothing. COVERAGE_TARGET (percent) and LEVEL (of the
' intervals) are the command's --coverage-target and --level; 0 gives the
' command's defaults. The results replace the sheet "<sheet> results".
Public Sub FitSurvey(ByVal sheet As Worksheet, ByVal picked As Range, _
                     Optional ByVal coverageTarget As Double = 0, _
                     Optional ByVal level As Double = 0)
    If Not LoadDogpop() Then Exit Sub
    If dogpop_sheet_interface_version() <> DOGPOP_SHEET_INTERFACE_VERSION Then
        MsgBox "dogpop_analysis.dll in " & loadedFrom & " does not belong with this module: " & _
            "take both from the same zip.", vbExclamation, "dogpop"
        Exit Sub
    End If
    Dim text As String, name As String
    text = SurveyText(sheet, picked)
    name = sheet.name
#If VBA7 Then
    Dim fit As LongPtr
#Else
    Dim fit As Long
#End If
    fit = dogpop_sheet_fit(StrPtr(text), Len(text), StrPtr(name), Len(name), 0, coverageTarget, _
                           level)
    If fit = 0 Then
        MsgBox "dogpop ran out of memory.", vbExclamation, "dogpop"
        Exit Sub
    End If
    Dim results As Worksheet
    Set results = ResultsSheet(sheet)
    If dogpop_sheet_problem_count(fit) > 0 Then
        WriteProblems fit, results
    Else
        WriteResults fit, results
    End If
    dogpop_sheet_free fit
    results.Activate
End Sub

' The sheet as the text of a survey file: every row from the first to the
' last used one, cells apart by commas; a row PICKED does not touch (after the
' header) is left empty, which the reader skips. So line n of the text is
' row n of the sheet, and every problem the reader finds names the sheet's
' own row and column.
Private Function SurveyText(ByVal sheet As Worksheet, ByVal picked As Range) As String
    Dim used As Range, lastRow As Long, lastColumn As Long, headerRow As Long
    Set used = sheet.UsedRange
    headerRow = used.Row
    lastRow = used.Row + used.Rows.Count - 1
    lastColumn = used.Column + used.Columns.Count - 1
    ' The cells in one read, far faster than cell by cell; a lone cell's
    ' Value is no array, so it is made one.
    Dim values As Variant
    values = sheet.Range(sheet.Cells(1, 1), sheet.Cells(lastRow, lastColumn)).Value
    If Not IsArray(values) Then
        Dim lone As Variant
        lone = values
        ReDim values(1 To 1, 1 To 1)
        values(1, 1) = lone
    End If
    Dim lines() As String, fields() As String, r As Long
    ReDim lines(1 To lastRow)
    ReDim fields(1 To lastColumn)
    For r = headerRow To lastRow
        If r = headerRow Or picked Is Nothing Then
            lines(r) = RowText(values, r, fields)
        ElseIf Not Intersect(sheet.Rows(r), picked) Is Nothing Then
            lines(r) = RowText(values, r, fields)
        End If
    Next r
    SurveyText = Join(lines, vbLf) & vbLf
End Function

Private Function RowText(ByRef values As Variant, ByVal r As Long, ByRef fields() As String) _
    As String
    Dim c As Long
    For c = 1 To UBound(fields)
        fields(c) = CellText(values(r, c))
    Next c
    RowText = Join(fields, ",")
End Function

' A cell as a survey file holds it: a number with a decimal point whatever
' the locale (Str$, not CStr, which writes the locale's decimal comma), a
' text quoted when it holds a comma, a quote or a line break.
Private Function CellText(ByVal v As Variant) As String
    If IsEmpty(v) Then
        CellText = ""
    ElseIf VarType(v) = vbString Then
        CellText = v
        If InStr(CellText, ",") > 0 Or InStr(CellText, """") > 0 Or InStr(CellText, vbLf) > 0 _
           Or InStr(CellText, vbCr) > 0 Then
            CellText = """" & Replace(CellText, """", """""") & """"
        End If
    ElseIf IsError(v) Then
        ' A formula's error (#N/A, #VALUE!), which CStr cannot convert: a
        ' word the reader names with its row and column.
        CellText = "#error"
    ElseIf IsNumeric(v) And VarType(v) <> vbBoolean Then
        CellText = Trim$(Str$(v))
    Else
        ' TRUE/FALSE or a date: as VBA writes it, for the reader to name.
        CellText = """" & Replace(CStr(v), """", """""") & """"
    End If
End Function

' The sheet "<sheet> results", emptied, or made after SHEET.
Private Function ResultsSheet(ByVal sheet As Worksheet) As Worksheet
    Dim title As String
    title = Left$(sheet.name & " results", 31)
    On Error Resume Next
    Set ResultsSheet = sheet.Parent.Worksheets(title)
    On Error GoTo 0
    If ResultsSheet Is Nothing Then
        Set ResultsSheet = sheet.Parent.Worksheets.Add(After:=sheet)
        ResultsSheet.name = title
    Else
        ResultsSheet.Cells.Clear
    End If
End Function

' One row per zone: its name and sheet row, then for each quantity its
' estimate, standard error (parameters only) and interval, the verdict,
' the warnings and the fit's status; the reader's notes (rows left out as
' totals) below. Each number is the DLL's, shown to the digits the
' command prints.
Private Sub WriteResults(ByVal fit As Variant, ByVal results As Worksheet)
    Dim zones As Long, z As Long, q As Long, c As Long, part As Variant, v As Double
    Dim decimals(0 To DOGPOP_SHEET_QUANTITY_COUNT - 1) As Long
    results.Cells(1, 1).Value = "zone"
    results.Cells(1, 2).Value = "row"
    c = 3
    For q = 0 To DOGPOP_SHEET_QUANTITY_COUNT - 1
        decimals(q) = dogpop_sheet_quantity_decimals(q)
        For Each part In QuantityParts(q)
            results.Cells(1, c).Value = ColumnTitle(q, CLng(part))
            c = c + 1
        Next part
    Next q
    results.Cells(1, c).Value = "coverage against target"
    results.Cells(1, c + 1).Value = "warnings"
    results.Cells(1, c + 2).Value = "status"
    results.Cells(1, c + 3).Value = "own settings"
    results.Rows(1).Font.Bold = True

    zones = dogpop_sheet_zone_count(fit)
    For z = 0 To zones - 1
        results.Cells(2 + z, 1).NumberFormat = "@"
        results.Cells(2 + z, 1).Value = ZoneText(fit, z, DOGPOP_SHEET_ZONE_NAME)
        results.Cells(2 + z, 2).Value = dogpop_sheet_zone_line(fit, z)
        c = 3
        For q = 0 To DOGPOP_SHEET_QUANTITY_COUNT - 1
            For Each part In QuantityParts(q)
                If dogpop_sheet_value(fit, z, q, CLng(part), v) <> 0 Then
                    results.Cells(2 + z, c).Value = v
                    results.Cells(2 + z, c).NumberFormat = NumberFormatOf(decimals(q))
                End If
                c = c + 1
            Next part
        Next q
        results.Cells(2 + z, c).Value = ZoneText(fit, z, DOGPOP_SHEET_VERDICT)
        results.Cells(2 + z, c + 1).Value = ZoneText(fit, z, DOGPOP_SHEET_WARNINGS)
        results.Cells(2 + z, c + 2).Value = ZoneText(fit, z, DOGPOP_SHEET_STATUS)
        results.Cells(2 + z, c + 3).Value = ZoneText(fit, z, DOGPOP_SHEET_OWN_SETTINGS)
    Next z
    Dim notes As String
    notes = Answer(fit, 0, 0, "notes")
    If notes <> "" Then results.Cells(zones + 3, 1).Value = notes
    results.Columns(1).AutoFit
End Sub

' Why the fit was refused, one reason a row, and the first few in a box.
Private Sub WriteProblems(ByVal fit As Variant, ByVal results As Worksheet)
    Dim count As Long, i As Long, shown As String
    count = dogpop_sheet_problem_count(fit)
    results.Cells(1, 1).Value = "The zones were not fitted:"
    results.Cells(1, 1).Font.Bold = True
    For i = 0 To count - 1
        results.Cells(2 + i, 1).NumberFormat = "@"
        results.Cells(2 + i, 1).Value = Answer(fit, i, 0, "problem")
        If i < REASONS_SHOWN Then shown = shown & results.Cells(2 + i, 1).Value & vbLf
    Next i
    If count > REASONS_SHOWN Then shown = shown & "... and " & (count - REASONS_SHOWN) & " more"
    MsgBox shown, vbExclamation, "dogpop: the zones were not fitted"
End Sub

' The parts a quantity has: derived quantities have no standard error.
Private Function QuantityParts(ByVal q As Long) As Variant
    If q < DOGPOP_PARAMETER_COUNT Then
        QuantityParts = Array(DOGPOP_SHEET_ESTIMATE, DOGPOP_SHEET_SE, DOGPOP_SHEET_LOWER, _
                              DOGPOP_SHEET_UPPER)
    Else
        QuantityParts = Array(DOGPOP_SHEET_ESTIMATE, DOGPOP_SHEET_LOWER, DOGPOP_SHEET_UPPER)
    End If
End Function

' "TDOG (dogs)", "TDOG SE", "TDOG lower", "TDOG upper".
Private Function ColumnTitle(ByVal q As Long, ByVal part As Long) As String
    Dim name As String, unit As String
    name = Answer(0, q, DOGPOP_SHEET_NAME, "quantity")
    unit = Answer(0, q, DOGPOP_SHEET_UNIT, "quantity")
    Select Case part
        Case DOGPOP_SHEET_ESTIMATE
            ColumnTitle = name
            If unit <> "" Then ColumnTitle = name & " (" & unit & ")"
        Case DOGPOP_SHEET_SE: ColumnTitle = name & " SE"
        Case DOGPOP_SHEET_LOWER: ColumnTitle = name & " lower"
        Case Else: ColumnTitle = name & " upper"
    End Select
End Function

Private Function NumberFormatOf(ByVal decimals As Long) As String
    If decimals <= 0 Then
        NumberFormatOf = "0"
    Else
        NumberFormatOf = "0." & String$(decimals, "0")
    End If
End Function

Private Function ZoneText(ByVal fit As Variant, ByVal z As Long, ByVal which As Long) As String
    ZoneText = Answer(fit, z, which, "zone")
End Function

' A text the DLL writes into a String made for it, asked for again with room
' enough when the first guess was short. KIND says which routine answers.
Private Function Answer(ByVal fit As Variant, ByVal index As Long, ByVal which As Long, _
                        ByVal kind As String) As String
    Dim buffer As String, capacity As Long, length As Long
    capacity = FIRST_BUFFER
    Do
        buffer = String$(capacity, vbNullChar)
        Select Case kind
            Case "problem": length = dogpop_sheet_problem(fit, index, StrPtr(buffer), capacity)
            Case "notes": length = dogpop_sheet_notes(fit, StrPtr(buffer), capacity)
            Case "zone"
                length = dogpop_sheet_zone_text(fit, index, which, StrPtr(buffer), capacity)
            Case Else
                length = dogpop_sheet_quantity_text(index, which, StrPtr(buffer), capacity)
        End Select
        If length <= capacity Then Exit Do
        capacity = length
    Loop
    Answer = Left$(buffer, length)
End Function

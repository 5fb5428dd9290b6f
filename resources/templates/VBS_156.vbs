'动画参数
Dim g_bLoop(%MaxActionCount%)
Dim g_nMaxTime(%MaxActionCount%)
Dim g_nImageFrameCount(%MaxActionCount%, %MaxImageCount%)
Dim g_bFrameImageAnimate(%MaxActionCount%, %MaxImageCount%, %MaxFrameCount%)
Dim g_nFrameImageTime(%MaxActionCount%, %MaxImageCount%, %MaxFrameCount%)
Dim g_nFrameImageLeft(%MaxActionCount%, %MaxImageCount%, %MaxFrameCount%)
Dim g_nFrameImageTop(%MaxActionCount%, %MaxImageCount%, %MaxFrameCount%)
Dim g_bFrameImageVisible(%MaxActionCount%, %MaxImageCount%, %MaxFrameCount%)
Dim g_bFrameImageVertAlign(%MaxActionCount%, %MaxImageCount%)
Dim g_bFrameImageHoriAlign(%MaxActionCount%, %MaxImageCount%)
Dim g_nFrameImageVert(%MaxActionCount%, %MaxImageCount%, %MaxFrameCount%)
Dim g_nFrameImageHori(%MaxActionCount%, %MaxImageCount%, %MaxFrameCount%)
Dim g_nFrameImageWidth(%MaxActionCount%, %MaxImageCount%)
Dim g_nFrameImageHeight(%MaxActionCount%, %MaxImageCount%)
Dim g_nActionAnimationInterval(%MaxActionCount%)

Dim g_nCurAction
Dim g_nCurTime
Dim g_bRecall
Dim g_nCurWinWidth
Dim g_nCurWinHeight
Dim g_nInitWinWidth
Dim g_nInitWinHeight
Dim g_bCurVisible
Dim g_nCurLeft
Dim g_nCurTop

Sub Scene_OnInit(cx, cy)
	'初始化帧动画参数
	InitData

	g_nCurAction = -1
	g_nCurTime = 0
	g_bRecall = False
	g_nInitWinWidth = %InitWinWidth%
	g_nInitWinHeight = %InitWinHeight%

	'初始化背景图片位置
	Scene_OnSize cx, cy
End Sub

Sub Scene_OnSize(cx, cy)
	Scene.LockPaint
	g_nCurWinWidth = cx
	g_nCurWinHeight = cy

	'场景窗口大小改变的时候重新布置场景
	BackgroundOnSize

	If g_nCurAction <> -1 Then
		g_bRecall = True
		Timer_OnTimer g_nCurAction
		g_bRecall = False
	End If

	Scene.UnLockPaint
End Sub

Sub Scene_OnChangeAction(nAction)
	If g_nCurAction <> -1 And nAction <> g_nCurAction Then
		Timer.KillTimerEx g_nCurAction
	End If

	g_nCurAction = nAction
	g_nCurTime = 0

	If g_nCurAction <> -1 Then
		'选择场景动作
		ChangeAction
	End If
End Sub

Sub Timer_OnTimer(nID)
	If g_nCurAction = -1 Then
		Exit Sub
	End If

	If g_bRecall = False Then
		g_nCurTime = g_nCurTime + 1
		If g_nCurTime > g_nMaxTime(g_nCurAction) Then
			If g_bLoop(g_nCurAction) = False Then
				Timer.KillTimerEx g_nCurAction
			Else
				g_nCurTime = 0
				SetImagePos
			End If
		Else
			'计算并设置元件位置
			SetImagePos
		End If
	Else
		'计算并设置元件位置
		SetImagePos
	End If
End Sub

Sub ChangeAction()
	'动画间隔时间为 0.1s
	Timer.SetTimerEx g_nCurAction, g_nActionAnimationInterval(g_nCurAction)

	SetImagePos
End Sub

Sub SetImagePos()
	Scene.LockPaint

%SetImagePos%

	Scene.UnLockPaint
End Sub

Sub GetImagePos(nAction, nImage)
	Dim i
	Dim PrevKey
	Dim NextKey
	Dim nPrevLeft
	Dim nPrevTop
	Dim nNextLeft
	Dim nNextTop

	PrevKey = 0
	NextKey = 0
	For i = 0 To g_nImageFrameCount(nAction, nImage) - 1
		If g_nCurTime >= g_nFrameImageTime(nAction, nImage, i) Then
			PrevKey = i
		End If
		If g_nCurTime < g_nFrameImageTime(nAction, nImage, i) Then
			NextKey = i
			Exit For
		End If
	Next

	nPrevLeft = GetLeft(nAction, nImage, PrevKey)
	nPrevTop = GetTop(nAction, nImage, PrevKey)

	If NextKey = 0  and g_bLoop(nAction) = false Then
		g_bCurVisible = false
	Else
		g_bCurVisible = g_bFrameImageVisible(nAction, nImage, PrevKey)
	End If

	g_nCurLeft = nPrevLeft
	g_nCurTop = nPrevTop
	If g_bFrameImageAnimate(nAction, nImage, PrevKey) = true And NextKey <> 0 Then
		nNextLeft = GetLeft(nAction, nImage, NextKey)
		nNextTop = GetTop(nAction, nImage, NextKey)
		g_nCurLeft = nPrevLeft + (nNextLeft - nPrevLeft) * (g_nCurTime - g_nFrameImageTime(nAction, nImage, PrevKey)) / (g_nFrameImageTime(nAction, nImage, NextKey) - g_nFrameImageTime(nAction, nImage, PrevKey))
		g_nCurTop = nPrevTop + (nNextTop - nPrevTop) * (g_nCurTime - g_nFrameImageTime(nAction, nImage, PrevKey)) / (g_nFrameImageTime(nAction, nImage, NextKey) - g_nFrameImageTime(nAction, nImage, PrevKey))
	End If
End Sub

Function GetWidth(nAction, nImage)
	If g_bFrameImageHoriAlign(nAction, nImage) = true Then
		GetWidth = g_nFrameImageWidth(nAction, nImage) + g_nCurWinWidth - g_nInitWinWidth
	Else
		GetWidth = g_nFrameImageWidth(nAction, nImage)
	End If
End Function

Function GetHeight(nAction, nImage)
	If g_bFrameImageVertAlign(nAction, nImage) = true Then
		GetHeight = g_nFrameImageHeight(nAction, nImage) + g_nCurWinHeight - g_nInitWinHeight
	Else
		GetHeight = g_nFrameImageHeight(nAction, nImage)
	End If
End Function

Function GetLeft(nAction, nImage, nFrame)
	If g_bFrameImageHoriAlign(nAction, nImage) = true Then
		GetLeft = g_nFrameImageLeft(nAction, nImage, nFrame)
	Else
		Select Case g_nFrameImageHori(nAction, nImage, nFrame)
		Case 0
			GetLeft = g_nFrameImageLeft(nAction, nImage, nFrame)
		Case 1
			GetLeft = g_nFrameImageLeft(nAction, nImage, nFrame) + g_nCurWinWidth - g_nInitWinWidth
		Case 2
			GetLeft = 1.0 * g_nCurWinWidth * (g_nFrameImageLeft(nAction, nImage, nFrame) + g_nFrameImageWidth(nAction, nImage) / 2) / g_nInitWinWidth - g_nFrameImageWidth(nAction, nImage) / 2
		End Select
	End If
End Function

Function GetTop(nAction, nImage, nFrame)
	If g_bFrameImageVertAlign(nAction, nImage) = true Then
		GetTop = g_nFrameImageTop(nAction, nImage, nFrame)
	Else
		Select Case g_nFrameImageVert(nAction, nImage, nFrame)
		Case 0
			GetTop = g_nFrameImageTop(nAction, nImage, nFrame)
		Case 1
			GetTop = g_nFrameImageTop(nAction, nImage, nFrame) + g_nCurWinHeight - g_nInitWinHeight
		Case 2
			GetTop = 1.0 * g_nCurWinHeight * (g_nFrameImageTop(nAction, nImage, nFrame) + g_nFrameImageHeight(nAction, nImage) / 2) / g_nInitWinHeight - g_nFrameImageHeight(nAction, nImage) / 2
		End Select
	End If
End Function

'背景拉伸函数
Sub BackgroundOnSize()
%BackgroundOnSize%
End Sub

'初始化帧动画参数
Sub InitData()
%ActionData%
End Sub


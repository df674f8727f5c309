// form of ChangeDialog
